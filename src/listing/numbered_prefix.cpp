#include "listing/numbered_prefix.h"

#include "platform/ascii.h"
#include "runtime/format.h"

namespace jetlist::printer {

namespace {

// Adds one to the number in a prefix; false when it would reach into the blank that always
// stands in front of the digits (the prefix then needs formatting anew).
bool count_up(std::string& text) {
    // The digits end where the format's blanks begin.
    constexpr std::size_t kBlanksAfter =
        kNumberedPrefixFormat.size() - 1 - kNumberedPrefixFormat.find_last_not_of(' ');
    if (text.size() <= kBlanksAfter) return false;
    std::size_t i = text.size() - kBlanksAfter;
    if (!platform::is_ascii_digit(text[i - 1])) return false;
    for (--i;; --i) {
        if (text[i] == ' ') {
            if (i == 0) return false;
            text[i] = '1';
            return true;
        }
        if (text[i] != '9') {
            ++text[i];
            return true;
        }
        text[i] = '0';
        if (i == 0) return false;
    }
}

}  // namespace

bool NumberedPrefix::move_on(int64_t line_number) {
    const bool counted = line_number_ + 1 == line_number && count_up(text_);
    line_number_ = line_number;
    // The continuation's digits are the first prefix's: they count up alike.
    if (!counted || !count_up(continuation_)) continuation_.clear();
    if (counted) return false;
    const std::size_t width = text_.size();
    runtime::format_into(text_, kNumberedPrefixFormat, {line_number});
    return text_.size() != width;
}

bool NumberedPrefix::settle_width(int64_t line_number) {
    // Up to three digits the number fills the format's four columns; each further digit is a
    // column more.
    constexpr int64_t kDecimal = 10;
    constexpr int64_t kNarrowestUntil = 1000;
    int64_t from = 0;
    int64_t until = kNarrowestUntil;
    while (line_number >= until) {
        from = until;
        until *= kDecimal;
    }
    same_width_from_ = from;
    same_width_until_ = until;
    const std::size_t width = runtime::format(kNumberedPrefixFormat, {line_number}).size();
    const bool changed = width != width_;
    width_ = width;
    return changed;
}

const std::string& NumberedPrefix::continuation() {
    if (continuation_.empty()) {
        continuation_ = text_;
        continuation_[continuation_.find_last_not_of(' ') + 1] = kContinuationMark;
    }
    return continuation_;
}

}  // namespace jetlist::printer
