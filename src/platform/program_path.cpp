/*
 * Finds the running program's file by reading the link the kernel keeps for the process, and falls
 * back on resolving argv0 when that yields nothing.
 */
#include "platform/program_path.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace jetlist::platform {

namespace {

constexpr std::size_t kFirstLinkBuffer = 256;

}  // namespace

std::optional<std::string> read_symbolic_link(const std::string& path) {
    std::string target(kFirstLinkBuffer, '\0');
    for (;;) {
        // readlink adds no terminator and cuts silently, so only a count below the size proves a
        // whole target: 256 bytes in the first buffer lead to a second call with 512.
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0) return std::nullopt;
        // A target that fills the buffer may have been cut: ask again with more room.
        if (static_cast<std::size_t>(length) < target.size()) {
            target.resize(static_cast<std::size_t>(length));
            return target;
        }
        target.resize(target.size() * 2);
    }
}

std::string program_path(const std::string& argv0) {
    if (std::optional<std::string> own = read_symbolic_link("/proc/self/exe");
        own && !own->empty()) {
        return *own;
    }
    char path[PATH_MAX];
    if (realpath(argv0.c_str(), path) != nullptr) return path;
    return argv0;
}

}  // namespace jetlist::platform
