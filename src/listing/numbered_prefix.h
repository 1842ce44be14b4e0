#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace jetlist::printer {

// Line prefixes: the first piece of a source line and the pieces it was cut into.
inline constexpr std::string_view kNumberedPrefixFormat = "% 4d      ";
// A continuation's numbered prefix is the first piece's with this mark right behind the
// number: "% 4d+     ", as wide.
inline constexpr char kContinuationMark = '+';
inline constexpr std::string_view kBlankPrefix = "          ";
inline constexpr std::string_view kBlankContinuationPrefix = "    +     ";

// The columns of a prefix, a numbered one's up to line 999 (from line 1000 on, a column more
// for each further digit).
inline constexpr int32_t kPrefixColumns = static_cast<int32_t>(kBlankPrefix.size());
static_assert(kBlankContinuationPrefix.size() == kBlankPrefix.size());

// The numbered prefixes of the last line that had one. Prefixes of consecutive lines differ
// only in their digits, so the next one is counted up in place and formatted anew only when
// it needs another column: the listing writes one for every printed line.
class NumberedPrefix {
  public:
    // Brings the prefixes to the line's number; true when their width changed. Every printed
    // piece asks, most of them on the line asked for last.
    bool move_to(int64_t line_number) {
        return line_number != line_number_ && move_on(line_number);
    }

    // Brings only the prefixes' width to the line's number, as move_to would: counting pages
    // needs no text. True when the width changed.
    bool move_width_to(int64_t line_number) {
        if (line_number >= same_width_from_ && line_number < same_width_until_) return false;
        return settle_width(line_number);
    }

    // The columns of either prefix.
    [[nodiscard]] std::size_t width() const { return width_; }

    // The prefix of the line's first piece.
    [[nodiscard]] const std::string& first() const { return text_; }

    // The prefix of its later pieces.
    const std::string& continuation();

  private:
    bool move_on(int64_t line_number);
    bool settle_width(int64_t line_number);

    int64_t line_number_ = -1;
    std::string text_;
    std::string continuation_;  // made when first needed
    // The numbers whose prefixes are as wide as the line's, with move_width_to.
    int64_t same_width_from_ = 0;
    int64_t same_width_until_ = 0;
    std::size_t width_ = 0;
};

}  // namespace jetlist::printer
