#include "platform/directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "support/temp_dir.h"

namespace jetlist::platform {
namespace {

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
    EXPECT_EQ(entries->size(), expected.size());
}

TEST(Directory, MissingDirectoryGivesNothing) {
    testing::TempDir dir;
    EXPECT_FALSE(list_directory(dir.file("none")).has_value());
    dir.write("file", "x");
    EXPECT_FALSE(list_directory(dir.file("file")).has_value());
}

}  // namespace
}  // namespace jetlist::platform
