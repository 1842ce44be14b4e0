// Runs of the built program that must never harm a job or a user's file: closed standard
// descriptors, a file word that is the run's own output, an interruption, two runs at once,
// standard streams that cannot be written, and destinations that cannot be reached.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/loopback_listener.h"
#include "support/binary_process.h"
#include "support/expected_bytes.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"
#include "support/terminal_child.h"
#include "support/terminal_run.h"

namespace jetlist {
namespace {

using testing::BinaryProcess;
using testing::BinaryResult;
using testing::fixed_environment;
using testing::kFailureStatus;
using testing::TempDir;

const std::string kGeometryReport(testing::kDefaultGeometryReport);
// Generous: under the sanitizers, with other tests running, a run can take seconds to start.
constexpr int kRunStartLimitMs = 30000;

std::string numbered_lines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + " of the job\n";
    return text;
}

std::map<std::string, std::string> environment_with(const TempDir& dir, const std::string& prn) {
    std::map<std::string, std::string> environment = fixed_environment(dir.path());
    environment["JETLIST_PRN"] = prn;
    return environment;
}

int count_lines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

TEST(SafeRuns, ClosedStandardDescriptorsNeverReachTheJob) {
    const std::string text = numbered_lines(80);
    TempDir reference;
    reference.write("a.txt", text);
    ASSERT_EQ(testing::run_binary(reference.path(), {"/DU", "/F", "a.txt"}).status, 0);
    const struct {
        const char* name;
        std::vector<int> closed;
        std::vector<std::string> words;
        std::string output_file;
        std::string expected;
    } cases[] = {
        {"standard error closed",
         {2},
         {"/F", "a.txt"},
         "testPRN",
         testing::test_file_listing("a.txt", text)},
        {"standard output closed",
         {1},
         {"/F", "a.txt"},
         "testPRN",
         testing::test_file_listing("a.txt", text)},
        {"all three closed, manual duplex",
         {0, 1, 2},
         {"/DU", "/F", "a.txt"},
         "testPRN2",
         reference.read("testPRN2")},
    };
    for (const auto& c : cases) {
        TempDir dir;
        dir.write("a.txt", text);
        const std::vector<int> closed = c.closed;
        BinaryProcess run(dir.path(), c.words, fixed_environment(dir.path()), [closed] {
            for (const int fd : closed) ::close(fd);
        });
        EXPECT_EQ(run.wait_end(), 0) << c.name;
        EXPECT_EQ(dir.read(c.output_file), c.expected) << c.name;
    }
}

TEST(SafeRuns, TheRunsOwnOutputIsNeverReadNorEmptied) {
    auto message = [&](const std::string& name) {
        return "\a\r\n " + name + " is the output of this run\a\r\n";
    };
    {  // "/F *" run twice: the second run meets the first one's testPRN among the names
        TempDir dir;
        dir.write("a.txt", "alpha\n");
        ASSERT_EQ(testing::run_binary(dir.path(), {"/F", "*"}).status, 0);
        const std::string first = dir.read("testPRN");
        const BinaryResult again = testing::run_binary(dir.path(), {"/F", "*"});
        EXPECT_EQ(again.status, kFailureStatus);
        EXPECT_EQ(again.standard_error, kGeometryReport + message("testPRN"));
        EXPECT_EQ(dir.read("testPRN"), first);
    }
    {  // a job that would list itself for ever ends at once
        TempDir dir;
        dir.write("big.txt", numbered_lines(5000));
        BinaryProcess run(dir.path(), {"/F", "/T999999999", "big.txt", "testPRN"},
                          fixed_environment(dir.path()));
        EXPECT_EQ(run.wait_end(), kFailureStatus);
        EXPECT_EQ(run.standard_error(), kGeometryReport + message("testPRN"));
        EXPECT_EQ(dir.read("testPRN"), testing::test_file_listing("big.txt", numbered_lines(5000)));
    }
    {  // a printer that is the user's file: the file stays as it was, nothing is printed
        TempDir dir;
        dir.write("notes.txt", "my notes\n");
        const BinaryResult result = testing::run_binary(
            dir.path(), {"notes.txt"}, environment_with(dir, dir.file("notes.txt")));
        EXPECT_EQ(result.status, kFailureStatus);
        EXPECT_EQ(result.standard_output, "");
        EXPECT_EQ(result.standard_error, message("notes.txt"));
        EXPECT_EQ(dir.read("notes.txt"), "my notes\n");
    }
    {  // a work file of an earlier manual duplex run
        TempDir dir;
        dir.write("a.txt", numbered_lines(100));
        ASSERT_EQ(testing::run_binary(dir.path(), {"/DU", "a.txt"}).status, 0);
        const BinaryResult result = testing::run_binary(dir.path(), {"/DU", "oddPRN", "a.txt"});
        EXPECT_EQ(result.status, kFailureStatus);
        EXPECT_NE(result.standard_error.find(message("oddPRN")), std::string::npos);
    }
}

// Runs the program on a named pipe that the test feeds, and sends the signal once the run
// has taken more than a buffer of it and waits for more: in the middle of the listing.
int interrupt_listing(const TempDir& dir, const std::vector<std::string>& words,
                      const std::map<std::string, std::string>& environment, int signal_number,
                      std::string& standard_error) {
    const std::string feed_path = dir.file("feed");
    if (mkfifo(feed_path.c_str(), 0600) != 0) return -1;
    BinaryProcess run(dir.path(), words, environment);
    int feed = -1;
    for (int waited = 0; feed < 0 && waited < kRunStartLimitMs; waited += 5) {
        feed = ::open(feed_path.c_str(), O_WRONLY | O_NONBLOCK);
        if (feed < 0) testing::pause_ms(5);
    }
    const std::string lines = numbered_lines(6000);
    if (feed < 0 || fcntl(feed, F_SETFL, 0) != 0 ||
        ::write(feed, lines.data(), lines.size()) != static_cast<ssize_t>(lines.size())) {
        // The run did not take its input: what it said tells why.
        if (feed >= 0) ::close(feed);
        standard_error = run.standard_error();
        return -1;
    }
    testing::pause_ms(200);
    run.send_signal(signal_number);
    const std::optional<int> status = run.wait_end();
    ::close(feed);
    standard_error = run.standard_error();
    return status.value_or(-1);
}

TEST(SafeRuns, AnInterruptedRunCancelsItsJob) {
    const std::string cancelled = "\a\r\n The job was cancelled\a\r\n";
    {  // a spooler command is ended before it sees the end of its input: nothing is queued
        TempDir dir;
        std::string error;
        const int status = interrupt_listing(
            dir, {"feed"}, environment_with(dir, "|cat >received; echo queued >queued"), SIGTERM,
            error);
        EXPECT_EQ(status, 128 + SIGTERM);
        EXPECT_EQ(error, kGeometryReport + cancelled);
        EXPECT_TRUE(dir.exists("received"));
        EXPECT_FALSE(dir.exists("queued"));
    }
    {  // a network printer sees the connection reset, not closed
        testing::LoopbackListener printer(AF_INET, testing::PeerBehaviour::read_to_end);
        ASSERT_TRUE(printer.listening());
        TempDir dir;
        std::string error;
        const int status = interrupt_listing(
            dir, {"feed"}, environment_with(dir, "socket://" + printer.address()), SIGINT, error);
        EXPECT_EQ(status, 128 + SIGINT);
        EXPECT_EQ(error, kGeometryReport + cancelled);
        ASSERT_TRUE(printer.finished_within(std::chrono::seconds(5)));
        EXPECT_EQ(printer.ending(), testing::ConnectionEnd::reset);
    }
    {  // a file keeps what it received, and the message says it is incomplete
        TempDir dir;
        std::string error;
        const int status =
            interrupt_listing(dir, {"/F", "feed"}, fixed_environment(dir.path()), SIGHUP, error);
        EXPECT_EQ(status, 128 + SIGHUP);
        EXPECT_EQ(error,
                  kGeometryReport + "\a\r\n The job was cancelled - testPRN is incomplete\a\r\n");
        EXPECT_TRUE(dir.exists("testPRN"));
    }
}

TEST(SafeRuns, TwoManualDuplexRunsInOneDirectoryEachGetTheirOwnPages) {
    TempDir reference_a;
    reference_a.write("a.txt", numbered_lines(150));
    ASSERT_EQ(testing::run_binary(reference_a.path(), {"/DU", "a.txt"}).status, 0);
    TempDir reference_b;
    reference_b.write("b.txt", "another job\n");
    ASSERT_EQ(testing::run_binary(reference_b.path(), {"/DU", "b.txt"}).status, 0);

    TempDir dir;
    dir.write("a.txt", numbered_lines(150));
    dir.write("b.txt", "another job\n");
    // The first run is slow: its printer takes a while over each pass. The second starts
    // once the first is sending its odd pages, so the first surely holds its work file.
    BinaryProcess first(dir.path(), {"/DU", "a.txt"},
                        environment_with(dir, "|echo >>sending; sleep 0.3; cat >>a.prn"));
    for (int waited = 0; !dir.exists("sending") && waited < kRunStartLimitMs; waited += 5) {
        testing::pause_ms(5);
    }
    ASSERT_TRUE(dir.exists("sending"));
    BinaryProcess second(dir.path(), {"/DU", "b.txt"}, environment_with(dir, dir.file("b.prn")));
    EXPECT_EQ(first.wait_end(), 0);
    EXPECT_EQ(second.wait_end(), 0);
    EXPECT_EQ(dir.read("a.prn"), reference_a.read("prn.out"));
    EXPECT_EQ(dir.read("b.prn"), reference_b.read("prn.out"));
    EXPECT_EQ(second.standard_error().rfind(
                  "\r\n\r testPRN is in use by another run - waiting for it", 0),
              0u)
        << second.standard_error();
}

TEST(SafeRuns, StandardStreamsThatCannotBeWrittenFailTheRun) {
    const std::string text = numbered_lines(10);
    const std::vector<std::vector<std::string>> runs = {{"--version"}, {"/?"}, {"/F", "a.txt"}};
    auto full_output = [] {
        const int full = ::open("/dev/full", O_WRONLY);
        ::dup2(full, 1);
    };
    auto closed_pipe = [] {
        int ends[2];
        if (::pipe(ends) != 0) return;
        ::close(ends[0]);
        ::dup2(ends[1], 1);
    };
    for (const auto& prepare :
         {std::function<void()>(full_output), std::function<void()>(closed_pipe)}) {
        for (const std::vector<std::string>& words : runs) {
            TempDir dir;
            dir.write("a.txt", text);
            BinaryProcess run(dir.path(), words, fixed_environment(dir.path()), prepare);
            EXPECT_EQ(run.wait_end(), kFailureStatus) << words.front();
        }
    }
    // Standard error counts too: without a terminal the geometry report goes there.
    TempDir full_error;
    full_error.write("a.txt", text);
    BinaryProcess report(full_error.path(), {"/F", "a.txt"}, fixed_environment(full_error.path()),
                         [] { ::dup2(::open("/dev/full", O_WRONLY), 2); });
    EXPECT_EQ(report.wait_end(), kFailureStatus);
    // The job itself is still complete when standard output has gone.
    TempDir dir;
    dir.write("a.txt", text);
    BinaryProcess run(dir.path(), {"/F", "a.txt"}, fixed_environment(dir.path()), closed_pipe);
    EXPECT_EQ(run.wait_end(), kFailureStatus);
    EXPECT_EQ(dir.read("testPRN"), testing::test_file_listing("a.txt", text));
}

TEST(SafeRuns, NoFileToListSendsNothingToThePrinter) {
    TempDir dir;
    const BinaryResult result =
        testing::run_binary(dir.path(), {"missing.txt", "gone.txt"},
                            environment_with(dir, "|echo started >started; cat >received"));
    EXPECT_EQ(result.status, kFailureStatus);
    EXPECT_EQ(result.standard_output, "");
    EXPECT_EQ(result.standard_error,
              "\a\r\n missing.txt was not found ! \a\a\r\n gone.txt was not found ! \a");
    EXPECT_FALSE(dir.exists("started"));
}

TEST(SafeRuns, TheEvenPassConnectsOnlyAfterTheKey) {
    TempDir dir;
    dir.write("a.txt", numbered_lines(150));
    TempDir reference;
    reference.write("a.txt", numbered_lines(150));
    ASSERT_EQ(testing::run_binary(reference.path(), {"/DU", "a.txt"}).status, 0);
    testing::TerminalChild child(testing::binary_on_terminal(
        dir.path(), {"/DU", "a.txt"}, {},
        environment_with(dir, "|echo started >>starts; cat >>received")));
    child.read_until("paper is reloaded");
    ASSERT_TRUE(child.wait_for_key_mode());
    // Time enough for a destination opened before the prompt to have started.
    testing::pause_ms(150);
    EXPECT_EQ(count_lines(dir.read("starts")), 1);  // the odd pass only
    child.type("x");
    const std::optional<int> status = child.wait_end();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 0);
    EXPECT_EQ(count_lines(dir.read("starts")), 2);
    EXPECT_EQ(dir.read("received"), reference.read("prn.out"));
}

TEST(SafeRuns, NamesShowTheirControlBytesOnATerminalOnly) {
    TempDir dir;
    const std::string name = "bad\x1b[2Jname.txt";
    testing::TerminalChild child(testing::binary_on_terminal(dir.path(), {name}));
    const std::string shown = child.read_all();
    EXPECT_NE(shown.find("bad^[[2Jname.txt was not found"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("\x1b[2J"), std::string::npos);
    testing::TerminalChild option(testing::binary_on_terminal(dir.path(), {"/Q\x01", "a.txt"}));
    EXPECT_NE(option.read_all().find("Unknown option /Q^A - program aborted!"), std::string::npos);
    // To a file the name stays as it is.
    const BinaryResult to_file = testing::run_binary(dir.path(), {name});
    EXPECT_EQ(to_file.standard_error, "\a\r\n " + name + " was not found ! \a");
}

TEST(SafeRuns, AWildcardDirectoryThatCannotBeListedIsReported) {
    TempDir dir;
    dir.write("a.txt", "alpha\n");
    std::filesystem::create_symlink("loop", dir.file("loop"));
    const BinaryResult result = testing::run_binary(dir.path(), {"loop/*.txt"});
    EXPECT_EQ(result.status, kFailureStatus);
    EXPECT_EQ(result.standard_error,
              "\a\r\n Could not list the files of loop/*.txt: Too many levels of symbolic "
              "links\a\r\n\a\r\n loop/*.txt was not found ! \a");
    // A directory that is not there, or is a file, holds no match: the word is looked for as it
    // stands, at its turn.
    const BinaryResult missing =
        testing::run_binary(dir.path(), {"/F", "sub/*.txt", "a.txt", "a.txt/*.txt"});
    EXPECT_EQ(missing.status, kFailureStatus);
    EXPECT_EQ(missing.standard_error, kGeometryReport +
                                          "\a\r\n sub/*.txt was not found ! \a"
                                          "\a\r\n a.txt/*.txt was not found ! \a");
    EXPECT_EQ(dir.read("testPRN"), testing::test_file_listing("a.txt", "alpha\n"));
}

TEST(SafeRuns, AnAbsolutePathToAFileIsAFileWord) {
    TempDir dir;
    dir.write("notes.txt", "notes\n");
    dir.write("todo.txt", "todo\n");
    const std::string todo = dir.file("todo.txt");
    TempDir reference;
    reference.write("notes.txt", "notes\n");
    ASSERT_EQ(testing::run_binary(reference.path(), {"/F", "/L", "notes.txt", "--", todo}).status,
              0);
    const BinaryResult result = testing::run_binary(dir.path(), {"/F", "notes.txt", todo, "/L"});
    EXPECT_EQ(result.status, 0) << result.standard_error;
    EXPECT_EQ(result.standard_output,
              "\r\nNow printing file notes.txt\r\nNow printing file " + todo);
    // /L after it is still an option word.
    EXPECT_EQ(dir.read("testPRN"), reference.read("testPRN"));
    // A directory is no file: "/tmp" stays an option word, and is rejected.
    const BinaryResult directory = testing::run_binary(dir.path(), {"/tmp", "notes.txt"});
    EXPECT_EQ(directory.status, kFailureStatus);
    EXPECT_EQ(directory.standard_error, "\a\r\n Unknown option /tmp - program aborted!\a\r\n");
}

}  // namespace
}  // namespace jetlist
