#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace jetlist::platform {

// Where a symbolic link points, however long; nothing when path is no link or cannot be read.
std::optional<std::string> read_symbolic_link(const std::string& path);

// The full path of the running program's file; argv0 made absolute when the system cannot
// say.
std::string program_path(const std::string& argv0);

}  // namespace jetlist::platform
