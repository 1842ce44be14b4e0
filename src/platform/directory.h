#pragma once

#include <string>
#include <vector>

#include "platform/expected.h"

namespace jetlist::platform {

struct DirectoryEntry {
    std::string name;
    // An ordinary file, or a symbolic link that leads to one (it prints like the file).
    bool ordinary_file = false;
};

// Why a directory could not be listed.
struct ListingFailure {
    // Opened, but an error came part of the way through: a listing that is not whole, which
    // the run must report rather than take for all there is.
    bool while_reading = false;
    // Nothing is there, or what is there is no directory: a name that matches nothing.
    bool missing = false;
    std::string reason;
};

// The entries of a directory in the order the system keeps them, "." and ".." left out; the
// whole listing or a failure, never a part. An empty path is the current directory.
Expected<std::vector<DirectoryEntry>, ListingFailure> list_directory(const std::string& path);

}  // namespace jetlist::platform
