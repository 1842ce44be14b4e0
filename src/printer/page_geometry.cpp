#include "printer/page_geometry.h"

#include "runtime/format.h"

namespace jetlist::printer {

namespace {

constexpr PageGeometry kTestLayout{300, 100};

// Ten times the characters per inch of the first pitch set, in this order.
int32_t pitch_factor(const JobSettings& s) {
    if (s.pitch_12) return 115;
    if (s.pitch_16_5) return 165;
    if (s.pitch_20) return 200;
    if (s.proportional) return 166;
    return 95;
}

// Usable line width in hundredths of an inch.
int32_t width_factor(const JobSettings& s) {
    if (s.landscape) return s.paper_legal ? 1225 : s.paper_a4 ? 994 : 925;
    return s.paper_a4 ? 675 : 700;
}

// Rows at 6, 8 and 12 lines per inch; 8 lines per inch is not used with a proportional font.
int32_t landscape_lines(const JobSettings& s) {
    if (s.lpi_8 && s.pitch_20) return s.paper_a4 ? 78 : 89;
    if (s.lpi_8 && !s.proportional) return s.paper_a4 ? 57 : 59;
    return s.paper_a4 ? 41 : 44;
}

int32_t portrait_lines(const JobSettings& s) {
    if (s.lpi_8 && s.pitch_20) return s.paper_a4 ? 125 : s.paper_legal ? 153 : 117;
    if (s.lpi_8 && !s.proportional) return s.paper_a4 ? 83 : s.paper_legal ? 102 : 78;
    return s.paper_a4 ? 63 : s.paper_legal ? 77 : 59;
}

}  // namespace

PageGeometry page_geometry(const JobSettings& s) {
    if (s.test_layout) return kTestLayout;
    return {pitch_factor(s) * width_factor(s) / 1000,
            s.landscape ? landscape_lines(s) : portrait_lines(s)};
}

void compute_page_geometry(JobSettings& settings, console::Console& console) {
    const PageGeometry geometry = page_geometry(settings);
    settings.chars_per_line = geometry.chars_per_line;
    settings.lines_per_page = geometry.lines_per_page;
    if (settings.test_layout) return;
    // Without page headers the two header lines are printed lines too.
    const bool headers = !settings.letter_quality && !settings.italic;
    const int64_t source_lines = settings.lines_per_page - (headers ? 2 : 0);
    console::console_print(
        console,
        runtime::format(kGeometryReport, {int64_t{settings.chars_per_line}, source_lines}));
}

}  // namespace jetlist::printer
