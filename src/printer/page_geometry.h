#pragma once

#include <cstdint>
#include <string_view>

#include "console/console.h"
#include "job/settings.h"

namespace jetlist::printer {

struct PageGeometry {
    int32_t chars_per_line;
    int32_t lines_per_page;  // the two header lines included
};

// Shown on the console once the geometry is known; the test layout shows nothing.
inline constexpr std::string_view kGeometryReport =
    " source characters per line %d, source lines per page %d ";

// What fits on a page with the pitch, spacing, orientation and paper of the settings.
PageGeometry page_geometry(const JobSettings& settings);

// Stores the geometry in the settings and reports it on the console.
void compute_page_geometry(JobSettings& settings, console::Console& console);

}  // namespace jetlist::printer
