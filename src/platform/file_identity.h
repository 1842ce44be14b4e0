#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace jetlist::platform {

// What makes a file the same file whatever name or descriptor reaches it.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;

    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file a path leads to (links followed); nothing when it cannot be asked.
std::optional<FileIdentity> identity_of_path(const std::string& path);

// The identity of the file, device or pipe behind an open descriptor; nothing for a socket or
// a descriptor that cannot be asked.
std::optional<FileIdentity> identity_of_descriptor(int fd);

// A path that leads to an ordinary file (a link to one counts).
bool is_ordinary_file(const std::string& path);

// A path that leads to a directory (a link to one counts).
bool is_directory(const std::string& path);

// A descriptor open on a terminal.
bool is_terminal(int fd);

}  // namespace jetlist::platform
