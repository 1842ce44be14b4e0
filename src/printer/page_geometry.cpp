#include "printer/page_geometry.h"

#include <array>
#include <utility>

#include "printer/sheet_layout.h"
#include "runtime/format.h"

namespace jetlist::printer {

namespace {

// The test layout sends no pitch; its lines end where a four-digit line's text ends (the
// prefix " 1000     " is a column wider than kPrefixColumns).
constexpr PageGeometry kTestLayout{300, 100, kPrefixColumns + 1 + 300};

// The width of the printer's logical page, where it lays text, in 1/300 inch: the paper less
// the margins the printer keeps. A character is printed whole only when it ends inside.
struct LogicalWidth {
    Paper paper;
    int32_t portrait;
    int32_t landscape;
};
constexpr std::array<LogicalWidth, 3> kLogicalWidths{{
    {Paper::letter, 2400, 3180},
    {Paper::legal, 2400, 4080},
    {Paper::a4, 2338, 3389},
}};
constexpr int32_t kDotsPerInch = 300;

// Ten times the characters per inch of the font the pitch selects: the pitch asked for (a
// printer may choose a slightly narrower font, never a wider one). A proportional font
// counts in the 1/16.6 inch columns that its lines are cut for.
constexpr std::array<std::pair<Pitch, int32_t>, 7> kPitchTenths{{
    {Pitch::cpi_10, 100},
    {Pitch::cpi_12, 120},
    {Pitch::cpi_16_5, 165},
    {Pitch::cpi_20, 200},
    {Pitch::proportional, 166},
    {Pitch::cpi_12_then_16_5, 165},  // the printer keeps the 16.5 pitch
    {Pitch::test_layout, 0},         // not used: the test layout has its own width
}};

// Whole columns across the logical page, for each paper, orientation and pitch.
struct PrintableColumns {
    Paper paper;
    bool landscape;
    Pitch pitch;
    int32_t columns;
};
constexpr std::array<PrintableColumns, kLogicalWidths.size() * 2 * kPitchTenths.size()>
make_printable_columns() {
    std::array<PrintableColumns, kLogicalWidths.size() * 2 * kPitchTenths.size()> table{};
    std::size_t i = 0;
    for (const LogicalWidth& width : kLogicalWidths) {
        for (const bool landscape : {false, true}) {
            const int32_t dots = landscape ? width.landscape : width.portrait;
            for (const auto& [pitch, tenths] : kPitchTenths) {
                table.at(i++) = {width.paper, landscape, pitch,
                                 dots * tenths / (kDotsPerInch * 10)};
            }
        }
    }
    return table;
}
constexpr auto kPrintableColumns = make_printable_columns();

int32_t printable_columns(const JobSettings& settings) {
    const bool landscape = sheet_landscape(settings);
    for (const PrintableColumns& entry : kPrintableColumns) {
        if (entry.paper == settings.paper && entry.landscape == landscape &&
            entry.pitch == settings.pitch) {
            return entry.columns;
        }
    }
    return 0;
}

// Ten times the characters per inch.
int32_t pitch_factor(Pitch pitch) {
    switch (pitch) {
        case Pitch::cpi_12:
        case Pitch::cpi_12_then_16_5:
            return 115;
        case Pitch::cpi_16_5:
            return 165;
        case Pitch::cpi_20:
            return 200;
        case Pitch::proportional:
            return 166;
        case Pitch::cpi_10:
        case Pitch::test_layout:
            break;
    }
    return 95;
}

// Usable line width in hundredths of an inch.
int32_t width_factor(const JobSettings& settings) {
    const bool a4 = settings.paper == Paper::a4;
    if (sheet_landscape(settings)) {
        return settings.paper == Paper::legal ? 1225 : a4 ? 994 : 925;
    }
    return a4 ? 675 : 700;
}

// Rows at 6, 8 and 12 lines per inch; 8 lines per inch is not used with a proportional font.
int32_t landscape_lines(const JobSettings& settings) {
    const bool a4 = settings.paper == Paper::a4;
    if (settings.lpi_8 && settings.pitch == Pitch::cpi_20) return a4 ? 78 : 89;
    if (settings.lpi_8 && settings.pitch != Pitch::proportional) return a4 ? 57 : 59;
    return a4 ? 41 : 44;
}

int32_t portrait_lines(const JobSettings& settings) {
    const bool a4 = settings.paper == Paper::a4;
    const bool legal = settings.paper == Paper::legal;
    if (settings.lpi_8 && settings.pitch == Pitch::cpi_20) return a4 ? 125 : legal ? 153 : 117;
    if (settings.lpi_8 && settings.pitch != Pitch::proportional) {
        return a4 ? 83 : legal ? 102 : 78;
    }
    return a4 ? 63 : legal ? 77 : 59;
}

// The geometry of one page on its own sheet.
PageGeometry one_up_geometry(const JobSettings& settings) {
    if (settings.pitch == Pitch::test_layout) return kTestLayout;
    const bool landscape = sheet_landscape(settings);
    return {pitch_factor(settings.pitch) * width_factor(settings) / 1000,
            landscape ? landscape_lines(settings) : portrait_lines(settings),
            printable_columns(settings)};
}

}  // namespace

PageGeometry page_geometry(const JobSettings& settings) {
    PageGeometry geometry = one_up_geometry(settings);
    // A two-up page is as long as a landscape page and half as wide, less the gutter.
    if (settings.two_up) geometry.chars_per_line = half_chars_per_line(geometry.chars_per_line);
    return geometry;
}

PageGeometry compute_page_geometry(const JobSettings& settings, console::Console& console) {
    const PageGeometry geometry = page_geometry(settings);
    if (settings.pitch == Pitch::test_layout) return geometry;
    // Without page headers the two header lines are printed lines too.
    const int64_t source_lines = geometry.lines_per_page - (headers_blank(settings) ? 0 : 2);
    console::console_print(
        console,
        runtime::format(kGeometryReport, {int64_t{geometry.chars_per_line}, source_lines}));
    return geometry;
}

}  // namespace jetlist::printer
