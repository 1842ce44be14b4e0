#pragma once

#include <cstdint>
#include <string_view>

#include "listing/job_settings.h"
#include "listing/numbered_prefix.h"

namespace jetlist::printer {

// A page header is two printed lines: the header line and an empty one.
inline constexpr int32_t kHeaderLines = 2;

// What fits on a page; settled once, after the set-up.
struct PageGeometry {
    int32_t chars_per_line;  // longest piece of a source line on one printed line
    int32_t lines_per_page;  // printed lines per page, the header's kHeaderLines included
    // Columns that fit whole across the printable area of a one-up page at the pitch: a
    // printed line, its prefix included, and a header end there at the latest.
    int32_t printable_columns;

    bool operator==(const PageGeometry&) const = default;
};

// The line spacing the set-up sends: 6 lines per inch, or with /S 8 (12 with the 20 pitch).
enum class LineSpacing { lpi_6, lpi_8, lpi_12 };
LineSpacing sent_line_spacing(const JobSettings& settings);

// The distance from one row's baseline to the next at the spacing, in 1/7200 inch.
int32_t row_units(LineSpacing spacing);

// What fits on a page with the pitch, spacing, orientation and paper of the settings.
PageGeometry page_geometry(const JobSettings& settings);

// A two-up sheet shares the width of a one-up landscape line (its prefix included) between
// two halves and a gutter; a half's lines have prefixes of their own (kPrefixColumns wide).
// A four-up sheet shares a one-up portrait line between two columns of quarters the same way.
inline constexpr int32_t kGutterColumns = 3;

// Source characters on a line of one half, from those of a one-up landscape line; on a line
// of a quarter, from those of a one-up portrait line.
int32_t half_chars_per_line(int32_t one_up_chars_per_line);

// A four-up sheet shares the rows of a one-up portrait page between two rows of quarters and
// a blank row between them.
inline constexpr int32_t kQuarterGapRows = 1;

// Printed lines of a quarter, its header's included, from those of a one-up portrait page.
int32_t quarter_lines_per_page(int32_t one_up_lines_per_page);

// The row of a bottom quarter's header: the row after the top quarters' last and the gap.
int32_t bottom_quarter_row(int32_t quarter_lines);

// The right margin of the left half, a column, the last one that prints: a prefix and a
// full piece end on it (a four-digit line number included), so the two columns after it
// stay blank.
int32_t left_half_end(int32_t half_chars);

// The left margin of the right half, a column.
int32_t right_half_start(int32_t half_chars);

// The right margin of the right half, a column.
int32_t right_half_end(int32_t half_chars);

}  // namespace jetlist::printer
