#pragma once

#include <string>
#include <string_view>

namespace jetlist::platform {

// The full path of the running program's file; argv0 made absolute when the system cannot
// say.
std::string program_path(const std::string& argv0);

}  // namespace jetlist::platform
