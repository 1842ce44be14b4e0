#pragma once

#include <cstdint>
#include <string_view>

#include "listing/job_settings.h"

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

// The width of the printer's logical page on the paper as the sheet lies, in 1/300 inch: the
// printer lays text from its left edge and drops what would begin past its right edge.
int32_t logical_page_dots(const JobSettings& settings);

// What fits on a page with the pitch, spacing, orientation and paper of the settings.
PageGeometry page_geometry(const JobSettings& settings);

}  // namespace jetlist::printer
