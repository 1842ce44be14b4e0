#pragma once

#include <optional>
#include <string>
#include <vector>

namespace jetlist::platform {

struct DirectoryEntry {
    std::string name;
    // An ordinary file, or a symbolic link that leads to one (it prints like the file).
    bool ordinary_file = false;
};

// The entries of a directory in the order the system keeps them, "." and ".." left out;
// nothing when the directory cannot be read. An empty path is the current directory.
std::optional<std::vector<DirectoryEntry>> list_directory(const std::string& path);

}  // namespace jetlist::platform
