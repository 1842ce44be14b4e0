#include "pdf/pdf_layout.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "listing/page_geometry.h"
#include "listing/table_row.h"

namespace jetlist::printer {

namespace {

// The tables count in hundredths of a point (1/7200 inch), the unit the printer keeps its
// cursor in; a 600-dpi dot is 12 of them.
constexpr double kUnitsPerPoint = 100.0;
constexpr int32_t kUnitsPerDot = 24;  // of the printer's 300-dpi grid

// A paper and where the printer's logical page begins on it: the printer lays text from
// there, and its column 0 is there.
struct PaperTable {
    Paper paper;
    int32_t width;   // portrait
    int32_t height;  // portrait
    // The left edge of the logical page, portrait then landscape: a quarter inch and 0.2 inch
    // on the US papers; on A4, 71 and 59 dots of the printer's 300-dpi grid.
    std::array<int32_t, 2> left;
};
constexpr std::array<PaperTable, 3> kPapers{{
    {Paper::letter, 61200, 79200, {1800, 1440}},
    {Paper::legal, 61200, 100800, {1800, 1440}},
    {Paper::a4, 59528, 84189, {1704, 1416}},
}};

// What a pitch gives a column and the font. The printer advances a fixed-pitch font by the
// pitch in whole 1/1200 inch, cut down: 16.5 pitch moves 72/1200 inch, not 72.7. It scales
// the font to 120/pitch points. The proportional font is 12 points high and moves a space by
// its own 1/20 inch; the face drawn for it is sized to the same average character width.
struct PitchTable {
    Pitch pitch;
    int32_t column;
    int32_t font_size;
};
constexpr std::array<PitchTable, 7> kPitches{{
    {Pitch::cpi_10, 720, 1200},
    {Pitch::cpi_12, 600, 1000},
    {Pitch::cpi_16_5, 432, 727},
    {Pitch::cpi_20, 360, 600},
    {Pitch::proportional, 360, 1000},
    {Pitch::cpi_12_then_16_5, 432, 727},  // the printer keeps the second pitch, 16.5
    {Pitch::test_layout, 720, 1200},      // no pitch is sent: the printer's own 10-pitch font
}};

// A two-up set-up gives the proportional font a column of 7.2289/120 inch, which the printer
// keeps in whole 1/7200 inch.
constexpr int32_t kTwoUpProportionalColumn = 434;

// The first baseline lies three quarters of a line below the half-inch top margin, on the
// printer's 600-dpi grid (356.25 dots become 356).
struct SpacingTable {
    LineSpacing spacing;
    int32_t row;
    int32_t first_baseline;
};
constexpr std::array<SpacingTable, 3> kSpacings{{
    {LineSpacing::lpi_6, 1200, 4500},
    {LineSpacing::lpi_8, 900, 4272},
    {LineSpacing::lpi_12, 600, 4056},
}};

double points(int32_t units) {
    return units / kUnitsPerPoint;
}

}  // namespace

PdfLayout pdf_layout(const JobSettings& settings) {
    const bool landscape = sheet_landscape(settings);
    const PaperTable& paper = row_for(kPapers, &PaperTable::paper, settings.paper);
    const PitchTable& pitch = row_for(kPitches, &PitchTable::pitch, settings.pitch);
    const SpacingTable& lines =
        row_for(kSpacings, &SpacingTable::spacing, sent_line_spacing(settings));
    const bool proportional = settings.pitch == Pitch::proportional;
    const int32_t column =
        proportional && settings.two_up ? kTwoUpProportionalColumn : pitch.column;
    const int32_t left = paper.left.at(landscape ? 1 : 0);
    return {
        .sheet_width = points(landscape ? paper.height : paper.width),
        .sheet_height = points(landscape ? paper.width : paper.height),
        .left = points(left),
        .right = points(left + logical_page_dots(settings) * kUnitsPerDot),
        .column = points(column),
        .first_baseline = points(lines.first_baseline),
        .row = points(lines.row),
        .bold = settings.bold,
        .italic = settings.italic,
        .proportional = proportional,
        .font_size = points(pitch.font_size),
    };
}

}  // namespace jetlist::printer
