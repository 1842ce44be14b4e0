#pragma once

#include <string>
#include <vector>

#include "platform/failure.h"

namespace jetlist::platform {

struct DirectoryEntry {
    std::string name;
    // An ordinary file, or a symbolic link that leads to one (it prints like the file).
    bool ordinary_file = false;
};

// The entries of a directory in the order the system keeps them, "." and ".." left out; the
// whole listing or a failure, never a part. An empty path is the current directory. The
// failure is missing when nothing, or no directory, is there; never when the listing failed
// part of the way through.
Expected<std::vector<DirectoryEntry>, Failure> list_directory(const std::string& path);

}  // namespace jetlist::platform
