#include "listing/geometry_report.h"

#include <cstdint>

#include "runtime/format.h"

namespace jetlist::printer {

void report_page_geometry(const JobSettings& settings, const PageGeometry& geometry,
                          console::Console& console) {
    if (settings.pitch == Pitch::test_layout) return;
    // Without page headers the header's lines are printed lines too.
    const int64_t source_lines =
        geometry.lines_per_page - (headers_blank(settings) ? 0 : kHeaderLines);
    console::console_print(
        console,
        runtime::format(kGeometryReport, {int64_t{geometry.chars_per_line}, source_lines}));
}

}  // namespace jetlist::printer
