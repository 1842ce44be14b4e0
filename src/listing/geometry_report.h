#pragma once

#include <string_view>

#include "console/console.h"
#include "listing/job_settings.h"
#include "listing/page_geometry.h"

namespace jetlist::printer {

// Shown on the console once the geometry is known; the test layout shows nothing.
inline constexpr std::string_view kGeometryReport =
    " source characters per line %d, source lines per page %d ";

// Reports the geometry of the settings on the console.
void report_page_geometry(const JobSettings& settings, const PageGeometry& geometry,
                          console::Console& console);

}  // namespace jetlist::printer
