// The built program with /TOTAL: every header shows its file's page count; standard input is
// kept where no name reaches it, and nothing of it is left when the run ends, however it ends.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "support/binary_process.h"
#include "support/expected_bytes.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"
#include "support/terminal_child.h"

namespace jetlist {
namespace {

using testing::counted_header;
using testing::crlf;
using testing::numbered;
using testing::TempDir;

bool is_empty_directory(const std::string& path) {
    return std::filesystem::is_empty(std::filesystem::path(path));
}

TEST(PageCountEndToEnd, EveryHeaderShowsItsFilesCountAndStandardInputsToo) {
    TempDir dir;
    std::string long_file;
    for (int i = 1; i <= 60; ++i) long_file += "row " + std::to_string(i) + "\n";
    dir.write("long.txt", long_file);
    dir.write("input.txt", "from a pipe\n");
    std::filesystem::create_directory(dir.file("tmp"));
    std::map<std::string, std::string> environment = testing::fixed_environment(dir.path());
    environment["TMPDIR"] = dir.file("tmp");
    const testing::BinaryResult result = testing::run_binary_reading(
        dir.path(), {"/F", "/TOTAL", "long.txt", "-"}, dir.file("input.txt"), environment);
    EXPECT_EQ(result.status, 0) << result.standard_error;
    std::string expected(testing::kPortraitSetup);
    expected += counted_header("long.txt", 1, 2);
    for (int i = 1; i <= 57; ++i) expected += numbered(i, "row " + std::to_string(i) + "\n");
    expected += "\f" + counted_header("long.txt", 2, 2);
    for (int i = 58; i <= 60; ++i) expected += numbered(i, "row " + std::to_string(i) + "\n");
    expected += "\f" + counted_header("stdin", 1, 1) + numbered(1, "from a pipe\n") + "\f";
    expected += testing::kPrinterReset;
    EXPECT_EQ(dir.read("testPRN"), crlf(expected));
    EXPECT_TRUE(is_empty_directory(dir.file("tmp")));
}

TEST(PageCountEndToEnd, StandardInputKeptForItsCountLeavesNothingWhenTheRunIsInterrupted) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("tmp"));
    int pipe_ends[2];
    ASSERT_EQ(::pipe(pipe_ends), 0);
    std::map<std::string, std::string> environment = testing::fixed_environment(dir.path());
    environment["TMPDIR"] = dir.file("tmp");
    // The run reads the pipe, which stays open: it waits for the rest of its data.
    testing::BinaryProcess run(dir.path(), {"/F", "/TOTAL", "-"}, environment, [&] {
        ::dup2(pipe_ends[0], STDIN_FILENO);
        ::close(pipe_ends[0]);
        ::close(pipe_ends[1]);
    });
    ::close(pipe_ends[0]);
    const std::string first = "the first lines of a long log\n";
    ASSERT_EQ(::write(pipe_ends[1], first.data(), first.size()),
              static_cast<ssize_t>(first.size()));
    for (int waited = 0; waited < 30000 && !dir.exists("testPRN"); waited += 10) {
        testing::pause_ms(10);
    }
    testing::pause_ms(200);
    // What it keeps has no name: the directory shows nothing.
    EXPECT_TRUE(is_empty_directory(dir.file("tmp")));
    run.send_signal(SIGTERM);
    const std::optional<int> status = run.wait_end();
    ::close(pipe_ends[1]);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 128 + SIGTERM);
    EXPECT_NE(run.standard_error().find("The job was cancelled"), std::string::npos)
        << run.standard_error();
    EXPECT_TRUE(is_empty_directory(dir.file("tmp")));
}

}  // namespace
}  // namespace jetlist
