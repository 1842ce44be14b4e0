#include "listing/page_geometry.h"

#include "listing/paper_table.h"

namespace jetlist::printer {

namespace {

// The test layout sends no pitch; its lines end where a four-digit line's text ends (the
// prefix " 1000     " is a column wider than kPrefixColumns).
constexpr PageGeometry kTestLayout{300, 100, kPrefixColumns + 1 + 300};

constexpr int32_t kUnitsPerInch = 7200;

// Lines are counted at 6 per inch with a proportional font, whatever the set-up sends.
LineSpacing counted_line_spacing(const JobSettings& settings) {
    if (settings.pitch == Pitch::proportional) return LineSpacing::lpi_6;
    return sent_line_spacing(settings);
}

// The geometry of one page on its own sheet.
PageGeometry one_up_geometry(const JobSettings& settings) {
    if (settings.pitch == Pitch::test_layout) return kTestLayout;
    const PaperFacts& paper = paper_facts(settings);
    const PitchFacts& pitch = pitch_facts(settings.pitch);
    // Whole columns across the logical page.
    const int32_t printable = logical_page_dots(paper) * pitch.font_tenths / (kDotsPerInch * 10);
    return {pitch.line_tenths * paper.line_hundredths / 1000,
            paper.lines.at(static_cast<std::size_t>(counted_line_spacing(settings))), printable};
}

}  // namespace

LineSpacing sent_line_spacing(const JobSettings& settings) {
    if (!settings.lpi_8) return LineSpacing::lpi_6;
    return settings.pitch == Pitch::cpi_20 ? LineSpacing::lpi_12 : LineSpacing::lpi_8;
}

int32_t row_units(LineSpacing spacing) {
    switch (spacing) {
        case LineSpacing::lpi_8:
            return kUnitsPerInch / 8;
        case LineSpacing::lpi_12:
            return kUnitsPerInch / 12;
        case LineSpacing::lpi_6:
            break;
    }
    return kUnitsPerInch / 6;
}

PageGeometry page_geometry(const JobSettings& settings) {
    PageGeometry geometry = one_up_geometry(settings);
    // A two-up page is as long as a landscape page and half as wide, less the gutter; a
    // four-up page half as wide as a portrait page and half as long, less the gap.
    switch (settings.pages_per_sheet) {
        case PagesPerSheet::four:
            geometry.lines_per_page = quarter_lines_per_page(geometry.lines_per_page);
            [[fallthrough]];
        case PagesPerSheet::two:
            geometry.chars_per_line = half_chars_per_line(geometry.chars_per_line);
            break;
        case PagesPerSheet::one:
            break;
    }
    return geometry;
}

int32_t half_chars_per_line(int32_t one_up_chars_per_line) {
    return (one_up_chars_per_line - kPrefixColumns - kGutterColumns) / 2;
}

int32_t quarter_lines_per_page(int32_t one_up_lines_per_page) {
    return (one_up_lines_per_page - kQuarterGapRows) / 2;
}

int32_t bottom_quarter_row(int32_t quarter_lines) {
    return quarter_lines + kQuarterGapRows;
}

int32_t left_half_end(int32_t half_chars) {
    return kPrefixColumns + half_chars;
}

int32_t right_half_start(int32_t half_chars) {
    return kPrefixColumns + half_chars + kGutterColumns;
}

int32_t right_half_end(int32_t half_chars) {
    return right_half_start(half_chars) + left_half_end(half_chars);
}

}  // namespace jetlist::printer
