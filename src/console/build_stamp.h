#pragma once

#include <string>
#include <string_view>

namespace jetlist::console {

// When the program was built ("Dec 06 2008", "22:51:56"); SOURCE_DATE_EPOCH at build time
// fixes both for a reproducible build.
std::string build_date();
std::string build_time();

// The program's version, as the build names it ("1.05").
std::string_view program_version();

}  // namespace jetlist::console
