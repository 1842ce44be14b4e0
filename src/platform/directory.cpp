#include "platform/directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <string_view>

namespace jetlist::platform {

namespace {

bool is_ordinary_file(DIR* directory, const dirent& entry) {
    if (entry.d_type == DT_REG) return true;
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return false;
    // A link, or a file system that does not say: ask for the file the name leads to.
    struct stat info {};
    return fstatat(dirfd(directory), entry.d_name, &info, 0) == 0 && S_ISREG(info.st_mode);
}

// A directory that cannot be opened, or that failed part of the way through (never missing:
// a listing that is not whole must be reported rather than taken for all there is). What is
// there but no directory matches nothing, as nothing there does.
Unexpected<Failure> listing_failure(bool while_reading, const std::string& path, int error_number) {
    Unexpected<Failure> failed = system_failure(Action::list, path, error_number);
    failed.error.missing = !while_reading && (error_number == ENOENT || error_number == ENOTDIR);
    return failed;
}

}  // namespace

Expected<std::vector<DirectoryEntry>, Failure> list_directory(const std::string& path) {
    DIR* directory = opendir(path.empty() ? "." : path.c_str());
    if (directory == nullptr) return listing_failure(false, path, errno);
    std::vector<DirectoryEntry> entries;
    // readdir tells its end from an error only by errno.
    errno = 0;
    while (const dirent* entry = readdir(directory)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") {
            entries.push_back({std::string(name), is_ordinary_file(directory, *entry)});
        }
        errno = 0;
    }
    const int read_error = errno;
    const int close_error = closedir(directory) == 0 ? 0 : errno;
    if (read_error != 0) return listing_failure(true, path, read_error);
    if (close_error != 0) return listing_failure(true, path, close_error);
    return entries;
}

}  // namespace jetlist::platform
