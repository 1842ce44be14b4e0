#include "pdf/pdf_layout.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "listing/page_geometry.h"
#include "listing/paper_table.h"
#include "listing/table_row.h"

namespace jetlist::printer {

namespace {

// The first baseline in 1/7200 inch, the unit the printer keeps its cursor in (a 600-dpi dot
// is 12 of them): three quarters of a line below the half-inch top margin, on the printer's
// 600-dpi grid (356.25 dots become 356).
struct SpacingTable {
    LineSpacing spacing;
    int32_t first_baseline;
};
constexpr std::array<SpacingTable, 3> kSpacings{{
    {LineSpacing::lpi_6, 4500},
    {LineSpacing::lpi_8, 4272},
    {LineSpacing::lpi_12, 4056},
}};

double points(int32_t units) {
    return units / kUnitsPerPoint;
}

}  // namespace

PdfLayout pdf_layout(const JobSettings& settings) {
    const PaperFacts& paper = paper_facts(settings);
    const PitchFacts& pitch = pitch_facts(settings.pitch);
    const LineSpacing spacing = sent_line_spacing(settings);
    const SpacingTable& lines = row_for(kSpacings, &SpacingTable::spacing, spacing);
    const bool proportional = settings.pitch == Pitch::proportional;
    const int32_t left = paper.margin_dots * kUnitsPerDot;
    return {
        .sheet_width = points(paper.sheet.width),
        .sheet_height = points(paper.sheet.height),
        .left = points(left),
        .right = points(left + logical_page_dots(paper) * kUnitsPerDot),
        .column = points(column_units(settings)),
        .first_baseline = points(lines.first_baseline),
        .row = points(row_units(spacing)),
        .bold = settings.bold,
        .italic = settings.italic,
        .proportional = proportional,
        .font_size = points(pitch.font_size),
    };
}

}  // namespace jetlist::printer
