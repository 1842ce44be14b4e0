#include "platform/destination.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/loopback_listener.h"
#include "runtime/text_stream.h"
#include "support/temp_dir.h"

namespace jetlist::platform {
namespace {

using runtime::close_stream;
using runtime::open_stream;
using runtime::write_text;
using testing::LoopbackListener;
using testing::PeerBehaviour;
using testing::RefusingPort;
using testing::TempDir;

// Sets (or, with no value, removes) an environment variable for one scope.
class EnvironmentGuard {
  public:
    EnvironmentGuard(std::string name, const std::optional<std::string>& value)
        : name_(std::move(name)) {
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
        write_text(*stream, text);
        return close_stream(*stream);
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

TEST_F(DestinationTest, FileIsEmptiedOnTheRunsFirstOpenAndAppendedToLater) {
    for (const OpenMode first_mode : {OpenMode::write, OpenMode::append}) {
        OpenedDestinations run;
        const std::string path = dir.file("prn.out");
        dir.write("prn.out", "left over from an earlier run");
        EnvironmentGuard prn("JETLIST_PRN", path);

        std::optional<runtime::TextStream> odd = open_stream("prn", first_mode, run);
        ASSERT_TRUE(odd);
        write_text(*odd, "odd\n");
        EXPECT_EQ(close_stream(*odd), 0);
        std::optional<runtime::TextStream> even = open_stream("PRN", OpenMode::write, run);
        ASSERT_TRUE(even);
        write_text(*even, "even\n");
        EXPECT_EQ(close_stream(*even), 0);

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
    EXPECT_EQ(dir.read("prn.out"), "text\n");
}

TEST_F(DestinationTest, DeviceThatRefusesDataMakesTheCloseFail) {
    EnvironmentGuard prn("JETLIST_PRN", "/dev/full");
    EXPECT_EQ(print("PRN", OpenMode::write, "A\n"), -1);
}

TEST_F(DestinationTest, CommandReceivesTheJobOnItsStandardInput) {
    EnvironmentGuard prn("JETLIST_PRN", "|cat >'" + dir.file("job") + "'");
    EXPECT_EQ(print("PRN", OpenMode::write, "A\nB\f\x1b&l0S"), 0);
    EXPECT_EQ(dir.read("job"), "A\r\nB\f\x1b&l0S");
}

TEST_F(DestinationTest, CommandMustExitWithStatusZero) {
    const struct {
        std::string command;
        int close_result;
    } cases[] = {
        {"cat >/dev/null", 0},
        {"cat >/dev/null; exit 3", -1},
        {"cat >/dev/null; kill -TERM $$", -1},
    };
    for (const auto& c : cases) {
        EnvironmentGuard prn("JETLIST_PRN", "|" + c.command);
        EXPECT_EQ(print("PRN", OpenMode::write, "A\n"), c.close_result) << c.command;
    }
}

TEST_F(DestinationTest, CommandThatQuitsBeforeTheJobEndsFails) {
    EnvironmentGuard prn("JETLIST_PRN", "|exit 0");
    EXPECT_EQ(print("PRN", OpenMode::write, large_job(4 << 20)), -1);
}

TEST_F(DestinationTest, CommandsOpenAtOnceDoNotHoldEachOthersInput) {
    // If the second command had inherited the first one's pipe, the first would never see
    // the end of its job and its close would not return.
    std::optional<runtime::TextStream> first;
    std::optional<runtime::TextStream> second;
    {
        EnvironmentGuard lpt("JETLIST_LPT1", "|cat >'" + dir.file("first") + "'");
        first = open_stream("LPT1", OpenMode::write, log);
    }
    {
        EnvironmentGuard lpt("JETLIST_LPT2", "|cat >'" + dir.file("second") + "'");
        second = open_stream("LPT2", OpenMode::write, log);
    }
    ASSERT_TRUE(first && second);
    write_text(*first, "one\n");
    write_text(*second, "two\n");
    EXPECT_EQ(close_stream(*first), 0);
    EXPECT_EQ(dir.read("first"), "one\r\n");
    EXPECT_EQ(close_stream(*second), 0);
    EXPECT_EQ(dir.read("second"), "two\r\n");
}

TEST_F(DestinationTest, DefaultPrinterIsTheSpoolerRunWithoutAShell) {
    dir.write("lp", "#!/bin/sh\nprintf '%s\\n' \"$@\" >'" + dir.file("arguments") + "'\ncat >'" +
                        dir.file("job") + "'\n");
    std::filesystem::permissions(dir.file("lp"), std::filesystem::perms::owner_all);
    const char* path = std::getenv("PATH");
    EnvironmentGuard search("PATH", dir.path() + ":" + (path ? path : "/usr/bin:/bin"));
    EnvironmentGuard prn("JETLIST_PRN", std::nullopt);

    EXPECT_EQ(print("PRN", OpenMode::write, "A\n"), 0);
    EXPECT_EQ(dir.read("arguments"), "-s\n-o\nraw\n");
    EXPECT_EQ(dir.read("job"), "A\r\n");
}

TEST_F(DestinationTest, DefaultPrinterWithoutSpoolerCannotBeOpened) {
    std::filesystem::create_directory(dir.file("empty"));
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
    EXPECT_FALSE(std::filesystem::exists("/dev/lp1"));
}

TEST_F(DestinationTest, NetworkPrinterReceivesExactlyTheJob) {
    std::string job;
    std::string expected;
    for (int line = 0; line < 20000; ++line) {
        job += "line " + std::to_string(line) + "\f\n";
        expected += "line " + std::to_string(line) + "\f\r\n";
    }
    for (const int family : {AF_INET, AF_INET6}) {
        LoopbackListener printer(family, PeerBehaviour::read_to_end);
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
    EXPECT_EQ(print("PRN", OpenMode::write, large_job(16 << 20)), -1);
}

TEST_F(DestinationTest, NetworkPrinterThatStaysConnectedIsLeftAfterAWhile) {
    LoopbackListener printer(AF_INET, PeerBehaviour::stay_connected);
    ASSERT_TRUE(printer.listening());
    EnvironmentGuard prn("JETLIST_PRN", "socket://" + printer.address());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(print("PRN", OpenMode::write, "A\n"), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(printer.received(), "A\r\n");
}

TEST_F(DestinationTest, NetworkPrinterThatResetsAtTheEndMakesTheCloseFail) {
    LoopbackListener printer(AF_INET, PeerBehaviour::reset_at_end);
    ASSERT_TRUE(printer.listening());
    EnvironmentGuard prn("JETLIST_PRN", "socket://" + printer.address());
    EXPECT_EQ(print("PRN", OpenMode::write, "A\n"), -1);
    EXPECT_EQ(printer.received(), "A\r\n");
}

TEST_F(DestinationTest, MalformedNetworkAddressCannotBeOpened) {
    for (const char* value :
         {"socket://", "socket://:9100", "socket://127.0.0.1:", "socket://127.0.0.1:print",
          "socket://127.0.0.1:70000", "socket://[::1", "socket://[::1]x"}) {
        EnvironmentGuard prn("JETLIST_PRN", value);
        EXPECT_FALSE(open_stream("PRN", OpenMode::write, log)) << value;
    }
}

}  // namespace
}  // namespace jetlist::platform
