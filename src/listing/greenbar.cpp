#include "listing/greenbar.h"

#include <algorithm>

#include "listing/paper_table.h"

namespace jetlist::printer {

namespace {

// A row's cell reaches three quarters of a line above its baseline, as the first baseline
// lies three quarters of a line below the top margin.
constexpr int32_t kAboveBaselineQuarters = 3;
constexpr int32_t kQuarters = 4;

// The width of a page's lines in 1/7200 inch: the logical page one-up; on a shared sheet a
// half's or a quarter's columns, its prefix's and its margin's included.
int32_t band_width(const JobSettings& settings, const PageGeometry& geometry) {
    if (!pages_share_sheet(settings)) {
        return logical_page_dots(paper_facts(settings)) * kUnitsPerDot;
    }
    return (left_half_end(geometry.chars_per_line) + 1) * column_units(settings);
}

}  // namespace

std::optional<ShadedBand> shaded_band(int32_t row, const JobSettings& settings,
                                      const PageGeometry& geometry) {
    const int32_t body_row = row - kHeaderLines;
    const int32_t band_rows = kBandLines * (settings.double_space ? 2 : 1);
    // Every other band is shaded, the first one plain.
    if (body_row < 0 || body_row % band_rows != 0 || (body_row / band_rows) % 2 == 0) {
        return std::nullopt;
    }
    const int32_t rows = std::min(band_rows, geometry.lines_per_page - row);
    if (rows <= 0) return std::nullopt;
    const int32_t row_height = row_units(sent_line_spacing(settings));
    return ShadedBand{row_height * kAboveBaselineQuarters / kQuarters, rows * row_height,
                      band_width(settings, geometry)};
}

}  // namespace jetlist::printer
