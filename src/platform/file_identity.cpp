/*
 * Asks the system about a file by path or by descriptor and turns the answer into a device and
 * inode pair or a plain yes or no. A query that fails gives nothing or false, so a caller cannot
 * tell why it failed.
 */
#include "platform/file_identity.h"

#include <sys/stat.h>
#include <unistd.h>

namespace jetlist::platform {

namespace {

// A connection has no identity a path could share; files, devices and named pipes have.
std::optional<FileIdentity> identity_of(const struct stat& info) {
    if (S_ISSOCK(info.st_mode)) return std::nullopt;
    // Both numbers are needed: an inode number is unique only within its own device.
    return FileIdentity{info.st_dev, info.st_ino};
}

}  // namespace

std::optional<FileIdentity> identity_of_path(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return identity_of(info);
}

std::optional<FileIdentity> identity_of_descriptor(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return std::nullopt;
    return identity_of(info);
}

bool is_ordinary_file(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool is_directory(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool is_terminal(int fd) {
    return ::isatty(fd) == 1;
}

}  // namespace jetlist::platform
