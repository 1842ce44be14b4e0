#include "printer/source_text.h"

#include <limits>

#include "printer/page_writer.h"
#include "runtime/utf8.h"

namespace jetlist::printer {

namespace {

// A source line is read in pieces of at most this many bytes.
constexpr std::size_t kReadLimit = 4096 + 1;

// The most cells one character fills.
constexpr std::size_t kWidestCharacter = 2;

}  // namespace

SourceText::SourceText(runtime::TextStream& source, const JobSettings& settings, FileText& text)
    : source_(source),
      settings_(settings),
      text_(text),
      last_line_(settings.last_line ? int64_t{*settings.last_line}
                                    : std::numeric_limits<int64_t>::max()) {}

bool SourceText::ready() {
    finish_end();
    while (pending_.empty() && pending_end_ == TextEnd::more) {
        if (!read_more()) return false;
    }
    return true;
}

TextPiece SourceText::take(std::size_t room, bool line_empty) {
    if (pending_.empty()) {
        end_taken_ = true;
        return {{}, 0, pending_end_};
    }
    ColumnSpan span = take_columns(pending_, room, text_.unit);
    if (span.bytes == 0) {
        if (!line_empty) return {{}, 0, TextEnd::cut};
        span = take_columns(pending_, kWidestCharacter, text_.unit);
    }
    const std::string_view piece = pending_.substr(0, span.bytes);
    pending_.remove_prefix(span.bytes);
    if (!pending_.empty()) return {piece, span.columns, TextEnd::cut};
    if (pending_end_ != TextEnd::more) end_taken_ = true;
    return {piece, span.columns, pending_end_};
}

// Moves past the end handed out last: after a form feed comes the rest of the text read,
// after a line end the next line.
void SourceText::finish_end() {
    if (!end_taken_) return;
    end_taken_ = false;
    if (pending_end_ == TextEnd::form_feed) {
        queue(after_);
        settle_line_end();
        return;
    }
    pending_end_ = TextEnd::more;
    ++line_number_;
    column_ = 0;
    has_bytes_ = false;
}

// Reads the next piece of the source, or ends the line whose line end was read; false at
// the end of the range or of the source.
bool SourceText::read_more() {
    if (line_end_read_) {
        finish_line();
        return true;
    }
    if (source_ended_ || line_number_ > last_line_) return false;
    if (!source_.read_line(piece_, kReadLimit)) {
        source_ended_ = true;
        // The last line of a file that has no line end prints like the others.
        line_end_read_ = has_bytes_;
        return has_bytes_;
    }
    const bool line_ends = piece_.back() == '\n';
    if (line_number_ < settings_.first_line) {
        if (line_ends) ++line_number_;
        return true;
    }
    // One look at the piece tells what it needs.
    const std::string_view text(piece_.data(), piece_.size() - (line_ends ? 1 : 0));
    const TextScan scan = scan_text(text);
    whole_line_ = !has_bytes_ && line_ends && !scan.control;
    has_bytes_ = true;
    line_end_read_ = line_ends;
    put_read(text, scan);
    settle_line_end();
    return true;
}

// The text that the line's end completes: the beginning of a sequence the line left open,
// a character its text left incomplete.
void SourceText::finish_line() {
    line_end_read_ = false;
    converted_.clear();
    if (filter_.pending()) {
        shown_.clear();
        filter_.finish_line(shown_);
        if (text_.conversion) {
            text_.conversion->convert(shown_, converted_);
        } else {
            converted_ = shown_;
        }
    }
    if (text_.conversion) text_.conversion->finish(converted_);
    whole_line_ = false;
    queue(converted_);
    pending_end_ = TextEnd::line_end;
}

// A line end whose line needs nothing more follows its text at once.
void SourceText::settle_line_end() {
    if (!line_end_read_ || pending_end_ != TextEnd::more) return;
    if (filter_.pending() || (text_.conversion && text_.conversion->has_pending())) return;
    line_end_read_ = false;
    pending_end_ = TextEnd::line_end;
}

// A piece of a source line as read, without its line end: its controls are shown, unless
// they go as they are.
void SourceText::put_read(std::string_view text, const TextScan& scan) {
    if (settings_.send_controls || (!filter_.pending() && !scan.control)) {
        put_shown(text, scan.non_ascii);
        return;
    }
    shown_.clear();
    filter_.filter(text, shown_);
    put_shown(shown_, runtime::ascii_prefix_length(shown_) != shown_.size());
}

// ASCII text that the set holds as it is needs no conversion.
void SourceText::put_shown(std::string_view text, bool non_ascii) {
    const runtime::TextConversion* conversion = text_.conversion.get();
    if (conversion == nullptr ||
        (conversion->keeps_ascii() && !conversion->has_pending() && !non_ascii)) {
        queue(text);
        return;
    }
    converted_.clear();
    text_.conversion->convert(text, converted_);
    queue(converted_);
}

// Converted text: what comes before its first form feed is printed text, the rest waits.
void SourceText::queue(std::string_view converted) {
    const std::size_t form_feed = converted.find(kFormFeed);
    pending_ = expanded(converted.substr(0, form_feed));
    if (form_feed == std::string_view::npos) {
        after_ = {};
        pending_end_ = TextEnd::more;
    } else {
        after_ = converted.substr(form_feed + 1);
        pending_end_ = TextEnd::form_feed;
    }
}

// TABs become blanks up to the next stop, counted from the start of the source line.
std::string_view SourceText::expanded(std::string_view text) {
    const auto distance = static_cast<std::size_t>(settings_.tab_distance);
    if (distance == 0) return text;
    if (text.find(kTab) == std::string_view::npos) {
        // Only a later piece of the same line needs to know where this one ended.
        if (!whole_line_) column_ += count_columns(text, text_.unit);
        return text;
    }
    expanded_.clear();
    column_ = expand_tabs(text, column_, {distance, text_.unit}, expanded_);
    return expanded_;
}

}  // namespace jetlist::printer
