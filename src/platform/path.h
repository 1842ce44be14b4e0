#pragma once

#include <string_view>

namespace jetlist::platform {

// What separates directories in a path: "/", and a backslash too, so that paths written the
// old way still split.
inline constexpr std::string_view kDirectorySeparators = "/\\";

// A path cut after its last separator.
struct PathParts {
    std::string_view directory;  // up to and including the last separator; empty when none
    std::string_view name;       // the rest
};

constexpr PathParts split_path(std::string_view path) {
    const std::size_t last = path.find_last_of(kDirectorySeparators);
    if (last == std::string_view::npos) return {{}, path};
    return {path.substr(0, last + 1), path.substr(last + 1)};
}

}  // namespace jetlist::platform
