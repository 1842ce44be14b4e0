/*
 * Checks that a file's identity follows the file itself and not the name or channel it was reached
 * by, and that ordinary files and terminals are told from everything else. Identities are optional
 * values: those taken from paths are compared with each other and with those that open channels
 * report.
 */
#include "platform/file_identity.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <filesystem>

#include "platform/command_channel.h"
#include "platform/file_channel.h"
#include "support/temp_dir.h"

namespace jetlist::platform {
namespace {

using testing::TempDir;

TEST(FileIdentity, SameFileByAnyNameOrChannelDifferentFileNot) {
    TempDir dir;
    dir.write("testPRN", "job");
    // Holds the same bytes as testPRN, so equal contents must not make two files the same.
    dir.write("other", "job");
    std::filesystem::create_hard_link(dir.file("testPRN"), dir.file("hard"));
    std::filesystem::create_symlink(dir.file("testPRN"), dir.file("soft"));
    std::filesystem::create_directory(dir.file("sub"));

    const std::optional<FileIdentity> output = identity_of_path(dir.file("testPRN"));
    // Empty optionals compare equal, so without this check the comparisons below could pass with
    // no file found at all.
    ASSERT_TRUE(output);
    const OpenResult channel = try_open_file(dir.file("testPRN"), OpenMode::append);
    ASSERT_TRUE(channel);
    EXPECT_EQ((*channel)->identity(), output);
    for (const char* same : {"hard", "soft", "sub/../testPRN"}) {
        EXPECT_EQ(identity_of_path(dir.file(same)), output) << same;
    }
    EXPECT_NE(identity_of_path(dir.file("other")), output);
    EXPECT_FALSE(identity_of_path(dir.file("missing")));
}

TEST(FileIdentity, CommandHasNoneDeviceHasOne) {
    const OpenResult command = try_open_command({"/bin/true"});
    ASSERT_TRUE(command);
    EXPECT_FALSE((*command)->identity());
    const OpenResult device = try_open_file("/dev/null", OpenMode::write);
    ASSERT_TRUE(device);
    EXPECT_EQ((*device)->identity(), identity_of_path("/dev/null"));
}

TEST(FileKinds, OrdinaryFileAndTerminal) {
    TempDir dir;
    dir.write("plain", "x");
    std::filesystem::create_directory(dir.file("sub"));
    std::filesystem::create_symlink(dir.file("plain"), dir.file("to_plain"));
    std::filesystem::create_symlink(dir.file("sub"), dir.file("to_sub"));
    const struct {
        std::string path;
        bool ordinary;
    } cases[] = {
        {dir.file("plain"), true},   {dir.file("to_plain"), true}, {dir.file("sub"), false},
        {dir.file("to_sub"), false}, {dir.file("missing"), false}, {"/dev/null", false},
    };
    // Links are judged by what they lead to, a missing path is simply not ordinary, and /dev/null
    // exists but is a character device.
    for (const auto& c : cases) EXPECT_EQ(is_ordinary_file(c.path), c.ordinary) << c.path;

    int master = -1;
    int slave = -1;
    ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    const int file = ::open(dir.file("plain").c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_TRUE(is_terminal(slave));
    EXPECT_FALSE(is_terminal(file));
    // No open file has descriptor -1; the answer must be a plain no.
    EXPECT_FALSE(is_terminal(-1));
    ::close(file);
    ::close(slave);
    ::close(master);
}

}  // namespace
}  // namespace jetlist::platform
