#include "platform/program_path.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace jetlist::platform {

std::string program_path(const std::string& argv0) {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length > 0) return std::string(path, static_cast<std::size_t>(length));
    if (realpath(argv0.c_str(), path) != nullptr) return path;
    return argv0;
}

}  // namespace jetlist::platform
