#pragma once

#include <cstdint>
#include <optional>

#include "listing/job_settings.h"
#include "listing/page_geometry.h"

namespace jetlist::printer {

// Greenbar (/GB): a page's body lines in bands of three printed lines, every other band
// shaded pale behind the text, the first band plain. The header stands outside the bands; with
// /D a band holds three printed lines and the empty rows after them.
inline constexpr int32_t kBandLines = 3;
// Pale enough that text over it reads as on paper; a PCL printer's 10% shade.
inline constexpr int32_t kBandShadePercent = 10;

// A shaded band in 1/7200 inch, the unit the printer keeps its cursor in: its top lies this
// far above the baseline of its first row, and its left edge on the page's first column (a
// half's or a quarter's on a shared sheet).
struct ShadedBand {
    int32_t above_baseline;
    int32_t height;  // down to the page's last row at most
    int32_t width;   // across the logical page one-up, across a half's or quarter's columns
};

// The shaded band that begins on the row of a page (row 0 the header's first line); none
// where none begins.
std::optional<ShadedBand> shaded_band(int32_t row, const JobSettings& settings,
                                      const PageGeometry& geometry);

}  // namespace jetlist::printer
