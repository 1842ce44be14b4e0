/*
 * Checks the reading of symbolic links whose targets have many lengths, and that the path found
 * for the running program is the same file as /proc/self/exe.
 */
#include "platform/program_path.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace jetlist::platform {
namespace {

TEST(SymbolicLink, TargetIsReadWholeWhateverItsLength) {
    testing::TempDir dir;
    // The lengths lie around 256 and 512, where a buffer of such a size would cut the target; 4000
    // stays below the 4096-byte path limit of Linux.
    for (const std::size_t length : {1, 255, 256, 257, 511, 512, 4000}) {
        const std::string target(length, 'd');
        const std::string link = dir.file("link" + std::to_string(length));
        std::filesystem::create_symlink(target, link);
        EXPECT_EQ(read_symbolic_link(link), target) << length;
    }
    dir.write("plain", "x");
    EXPECT_FALSE(read_symbolic_link(dir.file("plain")));
    EXPECT_FALSE(read_symbolic_link(dir.file("missing")));
}

TEST(ProgramPath, IsTheRunningFile) {
    const std::string path = program_path("whatever");
    EXPECT_TRUE(std::filesystem::equivalent(path, "/proc/self/exe")) << path;
}

}  // namespace
}  // namespace jetlist::platform
