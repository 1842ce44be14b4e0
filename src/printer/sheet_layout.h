#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "printer/job_settings.h"
#include "printer/page_geometry.h"

namespace jetlist::printer {

// A two-up sheet shares the width of a one-up landscape line (its prefix included) between
// two halves and a gutter; a half's lines have prefixes of their own.
inline constexpr int32_t kPrefixColumns = 10;
inline constexpr int32_t kGutterColumns = 3;

// Source characters on a line of one half, from those of a one-up landscape line.
int32_t half_chars_per_line(int32_t one_up_chars_per_line);

// The right margin of the left half, a column, the last one that prints: a prefix and a
// full piece end on it (a four-digit line number included), so the two columns after it
// stay blank.
int32_t left_half_end(int32_t half_chars);

// The left margin of the right half, a column.
int32_t right_half_start(int32_t half_chars);

// The right margin of the right half, a column.
int32_t right_half_end(int32_t half_chars);

// With /M2 the set-up ends with the left half's right margin, set after the orientation,
// pitch and paper escapes since they reset the margins. It clips what would reach the
// gutter. A proportional font first gets a column width of 1/16.6 inch, so that the margin
// columns stand where the geometry puts them.
inline constexpr std::string_view kRightMarginFormat = "\x1b&a%dM";
inline constexpr std::string_view kProportionalColumnWidth = "\x1b&k7.2289H";

// From the left half to the right one: clear both margins (a left margin right of the right
// margin would be ignored), the left margin at the half's first column, a right margin where
// a one-up line ends (only a proportional font reaches it), back to the first row, and the
// cursor to the half's first column. No form feed: the sheet stays. The cursor moves by an
// escape, not by a carriage return: manual duplex reads the job back as text, which drops
// every carriage return.
inline constexpr std::string_view kToRightHalfFormat =
    "\x1b"
    "9\x1b&a%dL\x1b&a%dM\x1b&a0R\x1b&a%dC";

// After a right half: the left margin back to 0, the guard back in place, and the cursor to
// column 0, since a form feed keeps the column. The sheet's form feed follows.
inline constexpr std::string_view kEndOfSheetFormat = "\x1b&a0L\x1b&a%dM\x1b&a0C";

// What the set-up adds for the page layout of the geometry: nothing without /M2.
std::string sheet_setup(const JobSettings& settings, const PageGeometry& geometry);

// Where the pages of one file go on the sheets. Every file begins on the left of a new
// sheet; one-up listings have one page per sheet.
class SheetLayout {
  public:
    // The geometry of a page: of a half on a two-up sheet.
    SheetLayout(bool two_up, const PageGeometry& geometry);

    // The bytes that end a page when another page of the same file follows.
    std::string_view next_page();

    // The bytes that end a file's last page and its sheet.
    std::string_view end_of_file();

    [[nodiscard]] bool two_up() const { return two_up_; }

    // The widest header line that stays on the page: the printable width one-up, a half's
    // margins two-up, the margin's own column left blank.
    [[nodiscard]] std::size_t header_width() const { return header_width_; }

    // The widest printed line, its prefix included: the printable width one-up, a half's
    // margins two-up.
    [[nodiscard]] std::size_t line_width() const { return line_width_; }

  private:
    bool two_up_;
    bool on_right_half_ = false;
    std::size_t header_width_;
    std::size_t line_width_;
    std::string to_right_half_;
    std::string end_of_sheet_;  // a right half's end, then the form feed
};

// The parts of a header line.
struct HeaderFields {
    std::string_view path;
    std::string_view timestamp;
    std::optional<std::string_view> comment;  // a file's first page only
    int64_t page_number;
};

// A page's header line in a width, with the empty line after it. Control bytes of the path
// and comment (a line end or a form feed too) show in caret form, "^[", two columns each. A
// longer header gives up, in this order, until it fits: the comment from its end (its three
// blanks with its last character); the path from its left, marked "...", down to the file's
// own name; the timestamp and its two blanks; the eight leading blanks; the file's own name
// from its left. "  Page:" and the number are never cut, nor a character or a caret form.
std::string fitted_header(const HeaderFields& fields, std::size_t width);

}  // namespace jetlist::printer
