#include "platform/directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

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

}  // namespace

std::optional<std::vector<DirectoryEntry>> list_directory(const std::string& path) {
    DIR* directory = opendir(path.empty() ? "." : path.c_str());
    if (directory == nullptr) return std::nullopt;
    std::vector<DirectoryEntry> entries;
    while (const dirent* entry = readdir(directory)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        entries.push_back({std::string(name), is_ordinary_file(directory, *entry)});
    }
    closedir(directory);
    return entries;
}

}  // namespace jetlist::platform
