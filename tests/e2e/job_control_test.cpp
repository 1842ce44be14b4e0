// Runs of the built program that a user interrupts, suspends or hands the terminal to: Ctrl-C
// always ends the run and what it started, a command may use the terminal, and a key wait
// survives Ctrl-Z and fg.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <map>
#include <string>

#include "platform/loopback_listener.h"
#include "support/binary_process.h"
#include "support/expected_bytes.h"
#include "support/process_table.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"
#include "support/terminal_child.h"
#include "support/terminal_run.h"

namespace jetlist {
namespace {

using testing::BinaryProcess;
using testing::fixed_environment;
using testing::pause_ms;
using testing::TempDir;
using testing::TerminalChild;

// Generous: under the sanitizers, with other tests running, a run can take seconds to start.
constexpr int kRunStartLimitMs = 30000;
// An interrupted run ends within this, whatever its command still meant to do.
constexpr int kPromptEndMs = 5000;
const std::string kCancelled = "\a\r\n The job was cancelled\a\r\n";

std::map<std::string, std::string> environment_with(const TempDir& dir, const std::string& prn) {
    std::map<std::string, std::string> environment = fixed_environment(dir.path());
    environment["JETLIST_PRN"] = prn;
    return environment;
}

// Waits until the file exists and holds a whole line; false after the run's start limit.
bool wait_for_line(const TempDir& dir, const std::string& name) {
    for (int waited = 0; waited < kRunStartLimitMs; waited += 5) {
        if (dir.exists(name) && dir.read(name).ends_with('\n')) return true;
        pause_ms(5);
    }
    return false;
}

pid_t pid_in(const TempDir& dir, const std::string& name) {
    return static_cast<pid_t>(std::stol(dir.read(name)));
}

::testing::AssertionResult same_mode(const struct termios& before, const struct termios& after) {
    if (before.c_lflag == after.c_lflag && before.c_iflag == after.c_iflag &&
        before.c_oflag == after.c_oflag && before.c_cc[VMIN] == after.c_cc[VMIN]) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "the terminal's mode changed: lflag " << std::hex
                                         << before.c_lflag << " -> " << after.c_lflag;
}

TEST(JobControl, InterruptWhileACommandFinishesEndsItsWholeGroup) {
    TempDir dir;
    dir.write("a.txt", "alpha\n");
    // The job is whole and the pipe closed when the command writes its number; then it
    // lingers, as a slow spooler would.
    BinaryProcess run(dir.path(), {"a.txt"},
                      environment_with(dir, "|cat >/dev/null; echo $$ >command.pid; sleep 20"));
    ASSERT_TRUE(wait_for_line(dir, "command.pid")) << run.standard_error();
    const pid_t command = pid_in(dir, "command.pid");
    pause_ms(100);
    run.send_signal(SIGINT);
    const std::optional<int> status = run.wait_end(kPromptEndMs);
    ASSERT_TRUE(status.has_value()) << "the run still waits for its command";
    EXPECT_EQ(*status, 128 + SIGINT);
    EXPECT_EQ(run.standard_error(), std::string(testing::kDefaultGeometryReport) + kCancelled);
    // The shell and its sleep have gone.
    EXPECT_FALSE(testing::group_has_live_process(command)) << testing::states_in_group(command);
}

TEST(JobControl, APrinterThatStopsTakingDataIsToldOnTheConsoleAndTheWaitCanBeCancelled) {
    // The one slow test of the notice: the run's own limit of ten seconds.
    testing::LoopbackListener printer(AF_INET, testing::PeerBehaviour::stalled);
    ASSERT_TRUE(printer.listening());
    TempDir dir;
    // More than the connection's buffers hold.
    std::string text;
    while (text.size() < (24u << 20))
        text += "a line of a long listing that the printer will not take\n";
    dir.write("big.txt", text);
    BinaryProcess run(dir.path(), {"/T999999999", "big.txt"},
                      environment_with(dir, "socket://" + printer.address()));
    const std::string notice =
        "\r\n\r waiting for " + printer.address() + " to take data; Ctrl-C cancels";
    for (int waited = 0; run.standard_error().find(notice) == std::string::npos &&
                         waited < 10000 + kRunStartLimitMs;
         waited += 50) {
        pause_ms(50);
    }
    run.send_signal(SIGINT);
    const std::optional<int> status = run.wait_end(kPromptEndMs);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 128 + SIGINT);
    EXPECT_EQ(run.standard_error(),
              std::string(testing::kDefaultGeometryReport) + notice + kCancelled);
    printer.resume_reading();
    ASSERT_TRUE(printer.finished_within(std::chrono::seconds(5)));
    EXPECT_EQ(printer.ending(), testing::ConnectionEnd::reset);
}

TEST(JobControl, InterruptWhileTheOptionFilesAreReadTouchesNothing) {
    // The option file is a named pipe that the test holds open and never writes: the run is
    // then surely reading it when the signal comes.
    for (const bool earlier_job : {true, false}) {
        SCOPED_TRACE(earlier_job ? "testPRN of an earlier run" : "no testPRN yet");
        TempDir dir;
        dir.write("a.txt", "alpha\n");
        if (earlier_job) dir.write("testPRN", "earlier job\n");
        ASSERT_EQ(mkfifo(dir.file("options.djp").c_str(), 0600), 0);
        BinaryProcess run(dir.path(), {"/F", "a.txt"}, fixed_environment(dir.path()));
        int writer = -1;
        for (int waited = 0; writer < 0 && waited < kRunStartLimitMs; waited += 5) {
            // Opening a pipe's writing end without waiting succeeds once a reader has it.
            writer = ::open(dir.file("options.djp").c_str(), O_WRONLY | O_NONBLOCK);
            if (writer < 0) pause_ms(5);
        }
        ASSERT_GE(writer, 0) << run.standard_error();
        pause_ms(50);
        run.send_signal(SIGINT);
        const std::optional<int> status = run.wait_end(kPromptEndMs);
        ::close(writer);
        ASSERT_TRUE(status.has_value());
        EXPECT_EQ(*status, 128 + SIGINT);
        EXPECT_EQ(run.standard_output(), "");
        EXPECT_EQ(run.standard_error(), kCancelled);
        EXPECT_EQ(dir.exists("testPRN"), earlier_job);
        if (earlier_job) {
            EXPECT_EQ(dir.read("testPRN"), "earlier job\n");
        }
        EXPECT_FALSE(dir.exists("prn.out"));
    }
}

TEST(JobControl, ACommandThatReadsTheTerminalGetsItUntilItEnds) {
    // A pager's part: it takes the job, asks on the terminal and reads the answer there.
    const std::string pager =
        "|cat >shown; echo $$ >pager.pid; printf 'more? '; read -r answer </dev/tty; "
        "echo \"$answer\" >answer";
    const std::string listing = testing::test_file_listing("a.txt", "alpha\n");
    const struct {
        const char* name;
        std::string keys;
        int status;
        std::string standard_error;
    } cases[] = {
        {"the answer ends the pager", "q\n", 0, ""},
        // The interrupt key reaches the command, which has the terminal: the job is cancelled.
        {"Ctrl-C ends the pager and the run", "\x03", 128 + SIGINT, kCancelled},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.write("a.txt", "alpha\n");
        TerminalChild child(testing::binary_on_terminal(
            dir.path(), {"a.txt"}, {"", dir.file("err.txt")}, environment_with(dir, pager)));
        const std::string shown = child.read_until("more? ");
        ASSERT_TRUE(shown.ends_with("more? ")) << shown;
        child.type(c.keys);
        const std::optional<int> status = child.wait_end(kPromptEndMs);
        ASSERT_TRUE(status.has_value()) << "the run did not end";
        ASSERT_TRUE(WIFEXITED(*status));
        EXPECT_EQ(WEXITSTATUS(*status), c.status);
        EXPECT_EQ(dir.read("err.txt"), c.standard_error);
        EXPECT_EQ(dir.read("shown"), listing);
        if (c.status == 0) {
            EXPECT_EQ(dir.read("answer"), "q\n");
        }
        const pid_t group = pid_in(dir, "pager.pid");
        EXPECT_FALSE(testing::group_has_live_process(group)) << testing::states_in_group(group);
        EXPECT_TRUE(same_mode(child.initial_mode(), child.mode()));
    }
}

TEST(JobControl, CtrlZAndFgAtTheReloadWaitKeepTheKeyWait) {
    TempDir dir;
    std::string source;
    for (int i = 1; i <= 60; ++i) source += "text " + std::to_string(i) + "\n";
    dir.write("a.txt", source);
    TempDir reference;
    reference.write("a.txt", source);
    ASSERT_EQ(testing::run_binary(reference.path(), {"/DU", "/F", "a.txt"}).status, 0);

    TerminalChild child(
        testing::binary_as_job(dir.path(), {"/DU", "/F", "a.txt"}, fixed_environment(dir.path())));
    child.read_until("paper is reloaded");
    ASSERT_TRUE(child.wait_for_key_mode());
    const pid_t job = child.foreground_group();
    child.type("\x1a");
    // Stopped, with the terminal as the shell needs it.
    for (int waited = 0; testing::states_in_group(job) != "T" && waited < 2000; waited += 5) {
        pause_ms(5);
    }
    EXPECT_EQ(testing::states_in_group(job), "T");
    EXPECT_TRUE(same_mode(child.initial_mode(), child.mode()));
    // fg: the shell continues the job; one key, no Enter, goes on.
    ::kill(-job, SIGCONT);
    ASSERT_TRUE(child.wait_for_key_mode());
    child.type("x");
    const std::optional<int> status = child.wait_end();
    ASSERT_TRUE(status.has_value());
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    EXPECT_EQ(dir.read("testPRN2"), reference.read("testPRN2"));
    EXPECT_TRUE(same_mode(child.initial_mode(), child.mode()));
}

}  // namespace
}  // namespace jetlist
