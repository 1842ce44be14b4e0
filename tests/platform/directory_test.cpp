/*
 * Checks list_directory on real temporary directories and on failures that a real directory would
 * hardly give. The program's own readdir and closedir take the place of the C library's and pass
 * calls on until a fault in the shared globals says otherwise. A test sets the fault through a
 * scope object just before it lists, and the end of the scope clears it. The globals have no lock,
 * so setting a fault and listing belong on one thread.
 */
#include "platform/directory.h"

#include <dirent.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>

#include "support/temp_dir.h"

namespace {

// A fault to provoke in the directory calls of this test program: readdir fails with
// readdir_error once it has given entries_before entries, closedir fails with closedir_error.
// No fault is set outside the scope of a test that asks for one.
struct DirectoryFault {
    int readdir_error = 0;
    int entries_before = 0;
    int closedir_error = 0;
};
DirectoryFault directory_fault;
// Counts the readdir calls passed on since the last FaultScope began, including those that give .
// and .. or report the end.
int entries_given = 0;

template <class Function>
Function* next_definition(const char* name) {
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

}  // namespace

// These stand in for the C library's own, which they call unless a fault is set.
extern "C" struct dirent* readdir(DIR* directory) {
    static auto* const real = next_definition<struct dirent*(DIR*)>("readdir");
    if (directory_fault.readdir_error != 0 && entries_given >= directory_fault.entries_before) {
        // readdir returns null both at the end and on failure, so errno alone tells the two apart.
        errno = directory_fault.readdir_error;
        return nullptr;
    }
    ++entries_given;
    return real(directory);
}

extern "C" int closedir(DIR* directory) {
    static auto* const real = next_definition<int(DIR*)>("closedir");
    // The real close comes first, so the directory is released even when a failure is then
    // reported.
    const int result = real(directory);
    if (directory_fault.closedir_error == 0) return result;
    errno = directory_fault.closedir_error;
    return -1;
}

namespace jetlist::platform {
namespace {

// Sets a fault for the length of a scope.
class FaultScope {
  public:
    explicit FaultScope(DirectoryFault fault) {
        directory_fault = fault;
        entries_given = 0;
    }
    ~FaultScope() { directory_fault = {}; }
    FaultScope(const FaultScope&) = delete;
    FaultScope& operator=(const FaultScope&) = delete;
};

TEST(Directory, ListsEntriesAndTellsOrdinaryFiles) {
    testing::TempDir dir;
    dir.write("plain.txt", "x");
    dir.write(".hidden", "x");
    std::filesystem::create_directory(dir.file("sub"));
    std::filesystem::create_symlink(dir.file("plain.txt"), dir.file("to_file"));
    std::filesystem::create_symlink(dir.file("sub"), dir.file("to_dir"));
    std::filesystem::create_symlink(dir.file("missing"), dir.file("dangling"));

    const auto entries = list_directory(dir.path());
    ASSERT_TRUE(entries.has_value());
    std::map<std::string, bool> seen;
    for (const DirectoryEntry& entry : *entries) seen[entry.name] = entry.ordinary_file;
    const std::map<std::string, bool> expected = {
        {"plain.txt", true}, {".hidden", true}, {"sub", false},
        {"to_file", true},   {"to_dir", false}, {"dangling", false},
    };
    EXPECT_EQ(seen, expected);
    // The map folds equal names into one, so this size check is what reveals an entry listed
    // twice.
    EXPECT_EQ(entries->size(), expected.size());
}

TEST(Directory, MissingDirectoryGivesNothing) {
    testing::TempDir dir;
    dir.write("file", "x");
    // A link to itself never resolves: the lookup gives up with ELOOP, although the name does
    // exist.
    std::filesystem::create_symlink(dir.file("loop"), dir.file("loop"));
    const struct {
        std::string path;
        std::string reason;
        bool missing;  // no directory there, as against one that cannot be read
    } cases[] = {
        {dir.file("none"), "No such file or directory", true},
        {dir.file("file"), "Not a directory", true},
        {dir.file("loop"), "Too many levels of symbolic links", false},
    };
    for (const auto& c : cases) {
        const auto listing = list_directory(c.path);
        ASSERT_FALSE(listing.has_value()) << c.path;
        EXPECT_EQ(listing.error(), (Failure{Action::list, c.path, c.reason, c.missing}));
    }
}

TEST(Directory, ErrorPartWayThroughIsAFailureNotAShortList) {
    testing::TempDir dir;
    for (const char* name : {"a", "b", "c", "d"}) dir.write(name, "x");
    const struct {
        const char* name;
        DirectoryFault fault;
    } cases[] = {
        {"readdir fails at once", {EIO, 0, 0}},
        {"readdir fails after three entries", {EIO, 3, 0}},
        {"closedir fails", {0, 0, EBADF}},
    };
    for (const auto& c : cases) {
        // With entries_before at 3, three calls succeed and the fourth fails. The directory holds
        // six entries counting . and .., so that failure comes before the end.
        FaultScope fault(c.fault);
        const auto listing = list_directory(dir.path());
        ASSERT_FALSE(listing.has_value()) << c.name;
        const int error =
            c.fault.readdir_error != 0 ? c.fault.readdir_error : c.fault.closedir_error;
        EXPECT_EQ(listing.error(), (Failure{Action::list, dir.path(), std::strerror(error)}))
            << c.name;
    }
    EXPECT_TRUE(list_directory(dir.path()).has_value());
}

}  // namespace
}  // namespace jetlist::platform
