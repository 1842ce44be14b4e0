#include "listing/page_geometry.h"

#include <array>

#include "listing/sheet_layout.h"
#include "listing/table_row.h"
#include "runtime/format.h"

namespace jetlist::printer {

namespace {

// The test layout sends no pitch; its lines end where a four-digit line's text ends (the
// prefix " 1000     " is a column wider than kPrefixColumns).
constexpr PageGeometry kTestLayout{300, 100, kPrefixColumns + 1 + 300};

constexpr std::size_t kSpacings = 3;  // of LineSpacing

// What one paper holds in its portrait and landscape orientation.
struct PaperTable {
    Paper paper;
    // The width of the printer's logical page, where it lays text, in 1/300 inch: the paper
    // less the margins the printer keeps. A character is printed whole only when it ends
    // inside.
    std::array<int32_t, 2> logical_dots;
    // The usable line width in hundredths of an inch.
    std::array<int32_t, 2> line_hundredths;
    // Printed lines a page, by spacing.
    std::array<std::array<int32_t, kSpacings>, 2> lines;
};
// Indexed by orientation: portrait, then landscape.
constexpr std::array<PaperTable, 3> kPapers{{
    {Paper::letter, {2400, 3180}, {700, 925}, {{{59, 78, 117}, {44, 59, 89}}}},
    {Paper::legal, {2400, 4080}, {700, 1225}, {{{77, 102, 153}, {44, 59, 89}}}},
    {Paper::a4, {2338, 3389}, {675, 994}, {{{63, 83, 125}, {41, 57, 78}}}},
}};
constexpr int32_t kDotsPerInch = 300;

// Ten times the characters per inch of each pitch, twice over.
struct PitchTable {
    Pitch pitch;
    // Of the font the pitch selects, for the printable columns: the pitch asked for (a
    // printer may choose a slightly narrower font, never a wider one). A proportional font
    // counts in the 1/16.6 inch columns that its lines are cut for.
    int32_t font_tenths;
    // For the characters of a line.
    int32_t line_tenths;
};
constexpr std::array<PitchTable, 7> kPitches{{
    {Pitch::cpi_10, 100, 95},
    {Pitch::cpi_12, 120, 115},
    {Pitch::cpi_16_5, 165, 165},
    {Pitch::cpi_20, 200, 200},
    {Pitch::proportional, 166, 166},
    {Pitch::cpi_12_then_16_5, 165, 115},  // the printer keeps the 16.5 pitch
    {Pitch::test_layout, 0, 95},          // not used: the test layout has its own width
}};

// Lines are counted at 6 per inch with a proportional font, whatever the set-up sends.
LineSpacing counted_line_spacing(const JobSettings& settings) {
    if (settings.pitch == Pitch::proportional) return LineSpacing::lpi_6;
    return sent_line_spacing(settings);
}

// The geometry of one page on its own sheet.
PageGeometry one_up_geometry(const JobSettings& settings) {
    if (settings.pitch == Pitch::test_layout) return kTestLayout;
    const std::size_t orientation = sheet_landscape(settings) ? 1 : 0;
    const PaperTable& paper = row_for(kPapers, &PaperTable::paper, settings.paper);
    const PitchTable& pitch = row_for(kPitches, &PitchTable::pitch, settings.pitch);
    // Whole columns across the logical page.
    const int32_t printable = logical_page_dots(settings) * pitch.font_tenths / (kDotsPerInch * 10);
    return {
        pitch.line_tenths * paper.line_hundredths.at(orientation) / 1000,
        paper.lines.at(orientation).at(static_cast<std::size_t>(counted_line_spacing(settings))),
        printable};
}

}  // namespace

int32_t logical_page_dots(const JobSettings& settings) {
    const std::size_t orientation = sheet_landscape(settings) ? 1 : 0;
    return row_for(kPapers, &PaperTable::paper, settings.paper).logical_dots.at(orientation);
}

LineSpacing sent_line_spacing(const JobSettings& settings) {
    if (!settings.lpi_8) return LineSpacing::lpi_6;
    return settings.pitch == Pitch::cpi_20 ? LineSpacing::lpi_12 : LineSpacing::lpi_8;
}

PageGeometry page_geometry(const JobSettings& settings) {
    PageGeometry geometry = one_up_geometry(settings);
    // A two-up page is as long as a landscape page and half as wide, less the gutter.
    if (settings.two_up) geometry.chars_per_line = half_chars_per_line(geometry.chars_per_line);
    return geometry;
}

}  // namespace jetlist::printer
