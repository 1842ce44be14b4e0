/*
 * Opens, writes and closes print destinations against real files, shell commands and loopback
 * sockets. A test points a printer name at its target through an environment variable held by a
 * scope guard, then opens that name. The print helper goes through a text stream, which sends each
 * line end as CR LF; tests that need timings, an abort or the exact failure work on the channel
 * below it, where bytes pass unchanged. The record of opened destinations is handed to each open
 * by name and stands for one program run, so opens that share it influence each other.
 */
#include "platform/destination.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/command_channel.h"
#include "platform/loopback_listener.h"
#include "platform/socket_channel.h"
#include "runtime/text_stream.h"
#include "support/temp_dir.h"

namespace jetlist::platform {
namespace {

using testing::ConnectionEnd;
using testing::LoopbackListener;
using testing::PeerBehaviour;
using testing::RefusingPort;
using testing::SilentPort;
using testing::TempDir;

using namespace std::chrono_literals;

// The stream on a name, or nothing when it cannot be opened.
std::optional<runtime::TextStream> open_stream(const std::string& name, OpenMode mode,
                                               OpenedDestinations& opened) {
    // The reason for a failed open is dropped here. Tests that compare it call try_open_channel
    // instead.
    runtime::OpenedStream stream = runtime::open_stream(name, mode, opened, SocketTimes{});
    if (!stream) return std::nullopt;
    return std::move(*stream);
}

// Sets (or, with no value, removes) an environment variable for one scope.
class EnvironmentGuard {
  public:
    EnvironmentGuard(std::string name, const std::optional<std::string>& value)
        : name_(std::move(name)) {
        // The old value is copied into a string before the change, because setenv may invalidate
        // the pointer that getenv returned. When there was no old value saved_ stays empty, and
        // the destructor then removes the variable instead of setting it to an empty text.
        if (const char* old = std::getenv(name_.c_str())) saved_ = old;
        apply(value);
    }
    ~EnvironmentGuard() { apply(saved_); }
    EnvironmentGuard(const EnvironmentGuard&) = delete;
    EnvironmentGuard& operator=(const EnvironmentGuard&) = delete;

  private:
    void apply(const std::optional<std::string>& value) {
        if (value) {
            setenv(name_.c_str(), value->c_str(), 1);
        } else {
            unsetenv(name_.c_str());
        }
    }
    std::string name_;
    std::optional<std::string> saved_;
};

// Sets what SIGPIPE does for one scope.
class BrokenPipeGuard {
  public:
    explicit BrokenPipeGuard(void (*handler)(int)) {
        // The braces zero the structure, so the handler is installed without flags and with an
        // empty signal mask. The same call stores the previous action, which the destructor puts
        // back.
        struct sigaction action {};
        action.sa_handler = handler;
        sigaction(SIGPIPE, &action, &saved_);
    }
    ~BrokenPipeGuard() { sigaction(SIGPIPE, &saved_, nullptr); }
    BrokenPipeGuard(const BrokenPipeGuard&) = delete;
    BrokenPipeGuard& operator=(const BrokenPipeGuard&) = delete;

  private:
    struct sigaction saved_ {};
};

class DestinationTest : public ::testing::Test {
  protected:
    // Opens name, writes text and closes: the close result, or nullopt when no stream opened.
    std::optional<int> print(const std::string& name, OpenMode mode, std::string_view text) {
        std::optional<runtime::TextStream> stream = open_stream(name, mode, log);
        if (!stream) return std::nullopt;
        // The result of the write is not looked at: a job that broke while being written has to
        // show up in the close, and that is what becomes -1.
        stream->write(text);
        return stream->close() ? 0 : -1;
    }

    TempDir dir;
    OpenedDestinations log;
    // The program ignores SIGPIPE, so a command that quits early gives a failed write; the
    // tests run under the same condition.
    BrokenPipeGuard broken_pipes{SIG_IGN};
};

// A job of the given size without line ends, so that it arrives unchanged.
std::string large_job(std::size_t size) {
    return std::string(size, 'x');
}

// The whole name has to match, so a digit outside 1 to 3, an extension, a trailing space or a
// directory in front makes it an ordinary file name.
TEST(PrinterName, OnlyTheFourNamesInAnyCaseWithoutDirectory) {
    const struct {
        std::string_view name;
        bool printer;
    } cases[] = {
        {"PRN", true},       {"prn", true},       {"Prn", true},   {"LPT1", true},
        {"lpt2", true},      {"LpT3", true},      {"LPT4", false}, {"LPT0", false},
        {"LPT", false},      {"PRN.TXT", false},  {"PRN ", false}, {"./PRN", false},
        {"dir/LPT1", false}, {"dir\\PRN", false}, {"", false},     {"PRNN", false},
    };
    for (const auto& c : cases) EXPECT_EQ(is_printer_name(c.name), c.printer) << c.name;
}

// What counts is whether the run has opened the file before, not the mode: the first open empties
// it even with append, and the second adds to it even with write. "prn" and "PRN" lead to the same
// file and so count as one. Each pass has its own record and writes the leftover text anew, so
// that the first open again has something to empty.
TEST_F(DestinationTest, FileIsEmptiedOnTheRunsFirstOpenAndAppendedToLater) {
    for (const OpenMode first_mode : {OpenMode::write, OpenMode::append}) {
        OpenedDestinations run;
        const std::string path = dir.file("prn.out");
        dir.write("prn.out", "left over from an earlier run");
        EnvironmentGuard prn("JETLIST_PRN", path);

        std::optional<runtime::TextStream> odd = open_stream("prn", first_mode, run);
        ASSERT_TRUE(odd);
        odd->write("odd\n");
        EXPECT_TRUE(odd->close());
        std::optional<runtime::TextStream> even = open_stream("PRN", OpenMode::write, run);
        ASSERT_TRUE(even);
        even->write("even\n");
        EXPECT_TRUE(even->close());

        EXPECT_EQ(dir.read("prn.out"), "odd\r\neven\r\n");
    }
}

TEST_F(DestinationTest, FileThatDoesNotExistYetIsCreated) {
    EnvironmentGuard lpt("JETLIST_LPT3", dir.file("new.out"));
    EXPECT_EQ(print("LPT3", OpenMode::append, "A\n"), 0);
    EXPECT_EQ(dir.read("new.out"), "A\r\n");
}

TEST_F(DestinationTest, PrinterIsNeverOpenedForReading) {
    dir.write("prn.out", "text\n");
    EnvironmentGuard prn("JETLIST_PRN", dir.file("prn.out"));
    EXPECT_FALSE(open_stream("PRN", OpenMode::read, log));
    // The text is compared after the refused open to show that the attempt did not empty the file
    // either.
    EXPECT_EQ(dir.read("prn.out"), "text\n");
}

TEST_F(DestinationTest, DeviceThatRefusesDataMakesTheCloseFail) {
    // On Linux /dev/full can be opened for writing but fails each write for lack of space, so the
    // error arises only once the job is sent.
    EnvironmentGuard prn("JETLIST_PRN", "/dev/full");
    EXPECT_EQ(print("PRN", OpenMode::write, "A\n"), -1);
}

TEST_F(DestinationTest, CommandReceivesTheJobOnItsStandardInput) {
    EnvironmentGuard prn("JETLIST_PRN", "|cat >'" + dir.file("job") + "'");
    // Only the line end gains a carriage return. The form feed and the escape sequence, which a
    // printer would act on, arrive byte for byte.
    EXPECT_EQ(print("PRN", OpenMode::write, "A\nB\f\x1b&l0S"), 0);
    EXPECT_EQ(dir.read("job"), "A\r\nB\f\x1b&l0S");
}

TEST_F(DestinationTest, CommandMustExitWithStatusZero) {
    // In the last row $$ is the process id of the shell itself, so the command ends by SIGTERM,
    // which is signal 15, and has no exit status to report. Each row first reads its whole input,
    // so the failure comes from how the command ended and not from a broken pipe.
    const struct {
        std::string command;
        std::optional<std::string> reason;  // why the close failed
    } cases[] = {
        {"cat >/dev/null", std::nullopt},
        {"cat >/dev/null; exit 3", "the command ended with status 3"},
        {"cat >/dev/null; kill -TERM $$", "the command was ended by signal 15"},
    };
    for (const auto& c : cases) {
        EnvironmentGuard prn("JETLIST_PRN", "|" + c.command);
        std::optional<runtime::TextStream> stream = open_stream("PRN", OpenMode::write, log);
        ASSERT_TRUE(stream) << c.command;
        stream->write("A\n");
        EXPECT_EQ(stream->close(), !c.reason) << c.command;
        const std::optional<Failure> expected =
            c.reason ? std::optional<Failure>(Failure{Action::close, "PRN", *c.reason})
                     : std::nullopt;
        EXPECT_EQ(stream->failure(), expected) << c.command;
    }
}

TEST_F(DestinationTest, CommandThatQuitsBeforeTheJobEndsFails) {
    EnvironmentGuard prn("JETLIST_PRN", "|exit 0");
    // Status 0 is not enough when the job was not taken. 4 << 20 is 4194304 bytes, far beyond what
    // a pipe holds by default, so the write cannot finish before the command has gone.
    EXPECT_EQ(print("PRN", OpenMode::write, large_job(4 << 20)), -1);
}

TEST_F(DestinationTest, CommandsOpenAtOnceDoNotHoldEachOthersInput) {
    // If the second command had inherited the first one's pipe, the first would never see
    // the end of its job and its close would not return.
    std::optional<runtime::TextStream> first;
    std::optional<runtime::TextStream> second;
    {
        // The variable is needed only while the name is opened, so each guard may end before its
        // stream is used.
        EnvironmentGuard lpt("JETLIST_LPT1", "|cat >'" + dir.file("first") + "'");
        first = open_stream("LPT1", OpenMode::write, log);
    }
    {
        EnvironmentGuard lpt("JETLIST_LPT2", "|cat >'" + dir.file("second") + "'");
        second = open_stream("LPT2", OpenMode::write, log);
    }
    ASSERT_TRUE(first && second);
    first->write("one\n");
    second->write("two\n");
    // The first stream is closed while the second is still open. The other order would end the
    // second command first and hide an inherited pipe.
    EXPECT_TRUE(first->close());
    EXPECT_EQ(dir.read("first"), "one\r\n");
    EXPECT_TRUE(second->close());
    EXPECT_EQ(dir.read("second"), "two\r\n");
}

TEST_F(DestinationTest, DefaultPrinterIsTheSpoolerRunWithoutAShell) {
    dir.write("lp", "#!/bin/sh\nprintf '%s\\n' \"$@\" >'" + dir.file("arguments") + "'\ncat >'" +
                        dir.file("job") + "'\n");
    std::filesystem::permissions(dir.file("lp"), std::filesystem::perms::owner_all);
    const char* path = std::getenv("PATH");
    // The test's directory comes first so that its lp is found before an installed one. The rest
    // of the path stays because the script itself needs cat.
    EnvironmentGuard search("PATH", dir.path() + ":" + (path ? path : "/usr/bin:/bin"));
    EnvironmentGuard prn("JETLIST_PRN", std::nullopt);

    EXPECT_EQ(print("PRN", OpenMode::write, "A\n"), 0);
    EXPECT_EQ(dir.read("arguments"), "-s\n-o\nraw\n");
    EXPECT_EQ(dir.read("job"), "A\r\n");
}

TEST_F(DestinationTest, DefaultPrinterWithoutSpoolerCannotBeOpened) {
    std::filesystem::create_directory(dir.file("empty"));
    // The search path names only an empty directory, so an lp installed on the machine is not
    // found and no job reaches a real queue.
    EnvironmentGuard search("PATH", dir.file("empty"));
    for (const std::optional<std::string>& value : {std::optional<std::string>(), {""}}) {
        EnvironmentGuard prn("JETLIST_PRN", value);
        EXPECT_FALSE(open_stream("PRN", OpenMode::write, log)) << value.value_or("unset");
    }
}

TEST_F(DestinationTest, DefaultPortIsTheParallelDeviceAndNeverAFile) {
    if (std::filesystem::exists("/dev/lp1")) GTEST_SKIP() << "this machine has /dev/lp1";
    EnvironmentGuard lpt("JETLIST_LPT2", std::nullopt);
    EXPECT_FALSE(open_stream("lpt2", OpenMode::write, log));
    // LPT2 belongs to /dev/lp1 because the devices count from zero. An open for writing that may
    // create files would leave a regular file under that name if the process had the right to, so
    // its absence is checked too.
    EXPECT_FALSE(std::filesystem::exists("/dev/lp1"));
}

TEST_F(DestinationTest, NetworkPrinterReceivesExactlyTheJob) {
    std::string job;
    std::string expected;
    // The numbers 0 to 19999 have 88890 digits, and each line adds "line " and two control
    // characters, which makes 228890 bytes. The stream adds one carriage return per line, so
    // 248890 arrive.
    for (int line = 0; line < 20000; ++line) {
        job += "line " + std::to_string(line) + "\f\n";
        expected += "line " + std::to_string(line) + "\f\r\n";
    }
    for (const int family : {AF_INET, AF_INET6}) {
        LoopbackListener printer(family, PeerBehaviour::read_to_end);
        // A machine without this address family, IPv6 for instance, passes over it instead of
        // failing.
        if (!printer.listening()) continue;
        EnvironmentGuard prn("JETLIST_PRN", "socket://" + printer.address());
        EXPECT_EQ(print("PRN", OpenMode::write, job), 0) << printer.address();
        EXPECT_EQ(printer.received(), expected) << printer.address();
    }
}

TEST_F(DestinationTest, RefusedConnectionCannotBeOpened) {
    RefusingPort port;
    EnvironmentGuard prn("JETLIST_PRN", "socket://127.0.0.1:" + std::to_string(port.port()));
    EXPECT_FALSE(open_stream("PRN", OpenMode::write, log));
}

TEST_F(DestinationTest, NetworkPrinterThatHangsUpMakesTheJobFail) {
    // Even where SIGPIPE is not ignored, a lost connection is a failed write, not a death.
    BrokenPipeGuard default_action(SIG_DFL);
    LoopbackListener printer(AF_INET, PeerBehaviour::close_at_once);
    ASSERT_TRUE(printer.listening());
    EnvironmentGuard prn("JETLIST_PRN", "socket://" + printer.address());
    // The 16 MiB keep the write going after the printer has hung up. A job of a few bytes could be
    // taken whole by the socket's buffer before the loss is noticed.
    EXPECT_EQ(print("PRN", OpenMode::write, large_job(16 << 20)), -1);
}

TEST_F(DestinationTest, NetworkPrinterThatStaysConnectedIsLeftAfterTheCloseWait) {
    LoopbackListener printer(AF_INET, PeerBehaviour::stay_connected);
    ASSERT_TRUE(printer.listening());
    OpenResult opened = try_open_socket(printer.address(), SocketTimes{1s, 100ms});
    ASSERT_TRUE(opened);
    ASSERT_TRUE((*opened)->write("A", 1));
    // The clock starts after the write, so it times the close alone. The lower bound is 90 ms for
    // a wait of 100 ms to leave room for timing, and the upper one shows that the close does not
    // wait for a printer that stays connected. Such a close still counts as a success.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE((*opened)->close());
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, 90ms);
    EXPECT_LT(waited, 2s);
    EXPECT_EQ(printer.received(), "A");
}

TEST_F(DestinationTest, NetworkPrinterThatStopsTakingDataIsWaitedForAndToldOncePerStall) {
    LoopbackListener printer(AF_INET, PeerBehaviour::stalled);
    ASSERT_TRUE(printer.listening());
    using Clock = std::chrono::steady_clock;
    // Each notice is kept with its time, so that those from before the printer resumed can be told
    // from later ones.
    std::vector<std::pair<std::string, Clock::time_point>> told;
    const SocketTimes times{
        .connect = 1s,
        .close_wait = 1s,
        .stall = 200ms,
        .on_stall = [&](const std::string& target) { told.emplace_back(target, Clock::now()); }};
    OpenResult opened = try_open_socket(printer.address(), times);
    ASSERT_TRUE(opened);
    // The printer takes data again after several times the limit: that stall is told once.
    // (A machine busy enough to keep the reader away for the limit after it resumed stalls
    // again for real, and that stall may be told too.)
    std::atomic<Clock::time_point> resumed{Clock::time_point::max()};
    // The pause of 1 s is five times the stall limit of 200 ms, so a notice repeated at each limit
    // would be counted several times. The time is stored before reading resumes; until then
    // resumed holds the largest time point, and any notice compares as earlier.
    std::thread paper_loaded([&] {
        std::this_thread::sleep_for(1s);
        resumed = Clock::now();
        printer.resume_reading();
    });
    // Far more than the connection's buffers hold, so the write meets the stall.
    const std::string job = large_job(32 << 20);
    const bool written = (*opened)->write(job.data(), job.size()).has_value();
    // Joined before an assertion can leave the test, since destroying a thread that is still
    // joinable terminates the process. The result of the write is therefore kept and checked
    // afterwards.
    paper_loaded.join();
    EXPECT_TRUE(written);
    EXPECT_TRUE((*opened)->close());
    ASSERT_FALSE(told.empty());
    const auto before_resume = std::count_if(told.begin(), told.end(), [&](const auto& notice) {
        return notice.second < resumed.load();
    });
    EXPECT_EQ(before_resume, 1);
    for (const auto& notice : told) EXPECT_EQ(notice.first, printer.address());
    EXPECT_EQ(printer.received().size(), job.size());
}

TEST_F(DestinationTest, NetworkPrinterThatResetsAtTheEndMakesTheCloseFail) {
    LoopbackListener printer(AF_INET, PeerBehaviour::reset_at_end);
    ASSERT_TRUE(printer.listening());
    EnvironmentGuard prn("JETLIST_PRN", "socket://" + printer.address());
    // The whole job arrives, as the next check shows, yet the reset at the end still makes the
    // close report a failure.
    EXPECT_EQ(print("PRN", OpenMode::write, "A\n"), -1);
    EXPECT_EQ(printer.received(), "A\r\n");
}

TEST_F(DestinationTest, MalformedNetworkAddressCannotBeOpened) {
    // In turn: nothing at all, no host, no port after the colon, a port that is not a number, one
    // above 65535, a bracket left open and text behind the closing bracket.
    for (const char* value :
         {"socket://", "socket://:9100", "socket://127.0.0.1:", "socket://127.0.0.1:print",
          "socket://127.0.0.1:70000", "socket://[::1", "socket://[::1]x"}) {
        EnvironmentGuard prn("JETLIST_PRN", value);
        EXPECT_FALSE(open_stream("PRN", OpenMode::write, log)) << value;
    }
}

TEST_F(DestinationTest, FailureNamesTheTargetAndTheReason) {
    RefusingPort refusing;
    const std::string refused = "127.0.0.1:" + std::to_string(refusing.port());
    std::filesystem::create_directory(dir.file("empty"));
    std::filesystem::create_directory(dir.file("folder"));
    EnvironmentGuard search("PATH", dir.file("empty"));
    // The target in a failure is what the name led to: the path for a file, the address without
    // its prefix for a socket, the variable's value with its bar for a command, the command line
    // for the spooler. Reading from a printer is refused under the name as the caller wrote it.
    // The final true stands in the rows where the file or its directory does not exist, and not
    // where a directory is in the way.
    const struct {
        std::optional<std::string> prn;
        std::string name;
        OpenMode mode;
        Failure failure;
    } cases[] = {
        {std::nullopt, "PRN", OpenMode::write, {Action::open, "lp -s -o raw", "lp not found"}},
        {"|", "PRN", OpenMode::write, {Action::open, "|", "command is empty"}},
        {"|  \t ", "PRN", OpenMode::write, {Action::open, "|  \t ", "command is empty"}},
        {dir.file("none/prn.out"),
         "PRN",
         OpenMode::write,
         {Action::open, dir.file("none/prn.out"), "No such file or directory", true}},
        {"socket://" + refused,
         "PRN",
         OpenMode::write,
         {Action::open, refused, "Connection refused"}},
        {"socket://[::1",
         "PRN",
         OpenMode::write,
         {Action::open, "[::1", std::string(kMalformedAddressReason)}},
        {"/dev/null",
         "prn",
         OpenMode::read,
         {Action::open, "prn", "a printer cannot be read from"}},
        {std::nullopt,
         dir.file("missing.txt"),
         OpenMode::read,
         {Action::open, dir.file("missing.txt"), "No such file or directory", true}},
        {std::nullopt,
         dir.file("folder"),
         OpenMode::read,
         {Action::open, dir.file("folder"), "Is a directory"}},
    };
    for (const auto& c : cases) {
        EnvironmentGuard prn("JETLIST_PRN", c.prn);
        const OpenResult opened = try_open_channel(c.name, c.mode, log, SocketTimes{});
        ASSERT_FALSE(opened) << c.name << " " << c.prn.value_or("unset");
        EXPECT_EQ(opened.error(), c.failure) << c.prn.value_or("unset");
    }
}

// No lp can be found here, so each open fails, and the failure's target gives the command line to
// compare without printing. In a raw job the sides are left out of the command; otherwise they
// become an option unless the queue decides.
TEST_F(DestinationTest, SpoolerCommandLineFollowsHowTheJobIsTaken) {
    std::filesystem::create_directory(dir.file("empty"));
    EnvironmentGuard search("PATH", dir.file("empty"));
    EnvironmentGuard prn("JETLIST_PRN", std::nullopt);
    const struct {
        SpoolerJob job;
        const char* command;
    } cases[] = {
        {{true, SpoolerSides::queue_default}, "lp -s -o raw"},
        {{true, SpoolerSides::long_edge}, "lp -s -o raw"},
        {{false, SpoolerSides::queue_default}, "lp -s"},
        {{false, SpoolerSides::long_edge}, "lp -s -o sides=two-sided-long-edge"},
        {{false, SpoolerSides::short_edge}, "lp -s -o sides=two-sided-short-edge"},
    };
    for (const auto& c : cases) {
        OpenedDestinations run;
        run.spooler = c.job;
        const OpenResult opened = try_open_channel("PRN", OpenMode::write, run, SocketTimes{});
        ASSERT_FALSE(opened) << c.command;
        EXPECT_EQ(opened.error(), (Failure{Action::open, c.command, "lp not found"}));
    }
}

TEST(StandardOutputName, LeadsToStandardOutputAndIsNeverRead) {
    EXPECT_EQ(destination_path(std::string(kStandardOutputName)), "/dev/stdout");
    // A file that is really called "-" can still be reached by putting its directory in front.
    EXPECT_EQ(destination_path("./-"), "./-");
    OpenedDestinations run;
    const OpenResult read =
        try_open_channel(std::string(kStandardOutputName), OpenMode::read, run, SocketTimes{});
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error(), (Failure{Action::open, "-", "standard output cannot be read from"}));
}

TEST_F(DestinationTest, NetworkPrinterThatNeverAnswersTimesOut) {
    SilentPort silent;
    if (!silent.silent()) GTEST_SKIP() << "the loopback queue cannot be filled here";
    const std::string address = "127.0.0.1:" + std::to_string(silent.port());
    const auto start = std::chrono::steady_clock::now();
    // Only the first time, 150 ms for connecting, matters here; the second is the wait at a close,
    // and no connection comes about. The lower bound of 140 ms leaves room for timing.
    const OpenResult opened = try_open_socket(address, SocketTimes{150ms, 100ms});
    const auto waited = std::chrono::steady_clock::now() - start;
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error(),
              (Failure{Action::open, address, std::string(kConnectTimedOutReason)}));
    EXPECT_GE(waited, 140ms);
    EXPECT_LT(waited, 2s);
}

// Waits until the file holds at least size bytes.
bool grows_to(const std::string& path, std::uintmax_t size) {
    for (int tries = 0; tries < 1000; ++tries) {
        std::error_code error;
        // On an error, such as a file not yet created, file_size returns the largest value of its
        // type, which would pass the comparison. The error has to be checked as well.
        if (std::filesystem::file_size(path, error) >= size && !error) return true;
        std::this_thread::sleep_for(5ms);
    }
    return false;
}

TEST_F(DestinationTest, AbortedCommandIsEndedBeforeItSeesTheEndOfItsInput) {
    // The command line records what it received, and only a whole input lets it go on to
    // note the end. A command that ignores SIGTERM is killed.
    const struct {
        const char* name;
        // The shell passes an ignored signal on to the programs it starts, so with this trap cat
        // ignores SIGTERM too.
        std::string trap;
        bool abort;
        bool end_seen;
    } cases[] = {
        {"closed", "", false, true},
        {"aborted", "", true, false},
        {"aborted, ignoring SIGTERM", "trap '' TERM; ", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The row that closes normally leaves this file behind, and the rows after it would take
        // it for their own.
        std::filesystem::remove(dir.file("end"));
        EnvironmentGuard prn("JETLIST_PRN", "|" + c.trap + "cat >'" + dir.file("got") +
                                                "'; echo end >'" + dir.file("end") + "'");
        OpenResult opened = try_open_channel("PRN", OpenMode::write, log, SocketTimes{});
        ASSERT_TRUE(opened);
        ASSERT_TRUE((*opened)->write("half a job", 10));
        ASSERT_TRUE(grows_to(dir.file("got"), 10));
        if (c.abort) {
            (*opened)->abort();
        } else {
            EXPECT_TRUE((*opened)->close());
        }
        // Gives a command that outlived the abort time to write its end file, so that its absence
        // means something.
        std::this_thread::sleep_for(50ms);
        EXPECT_EQ(dir.read("got"), "half a job");
        EXPECT_EQ(std::filesystem::exists(dir.file("end")), c.end_seen);
    }
}

TEST_F(DestinationTest, AbortedConnectionIsResetNotClosed) {
    for (const bool abort : {false, true}) {
        LoopbackListener printer(AF_INET, PeerBehaviour::read_to_end);
        ASSERT_TRUE(printer.listening());
        OpenResult opened = try_open_socket(printer.address(), SocketTimes{1s, 1s});
        ASSERT_TRUE(opened);
        ASSERT_TRUE((*opened)->write("half", 4));
        if (abort) {
            (*opened)->abort();
        } else {
            EXPECT_TRUE((*opened)->close());
        }
        // The listener has to see the connection end before it can say how. Both passes send the
        // same four bytes, so only the ending lets the printer tell a job cut short from a
        // finished one.
        ASSERT_TRUE(printer.finished_within(5s));
        EXPECT_EQ(printer.ending(), abort ? ConnectionEnd::reset : ConnectionEnd::orderly);
    }
}

}  // namespace
}  // namespace jetlist::platform
