#include "console/terminal_console.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <string>

#include "console/console.h"
#include "runtime/text_stream.h"
#include "support/terminal_child.h"

namespace jetlist::console {
namespace {

using testing::pause_ms;
using testing::TerminalChild;

// Exit statuses of the children: what they found wrong.
constexpr int kGood = 0;
constexpr int kNotTheTerminalForm = 10;
constexpr int kModeChanged = 11;
constexpr int kNoKeyLeft = 12;
constexpr int kWrongKey = 13;
constexpr int kNotTheStreamForm = 14;

// How long a child is watched to show that it still waits.
constexpr int kStillWaitingMs = 200;

// The console a run builds, for a child's body.
struct ChildConsole {
    runtime::TextStream standard_error = runtime::standard_stream(platform::StandardStream::error);
    std::unique_ptr<Console> console = open_console(standard_error);
};

int exit_code(std::optional<int> status) {
    if (!status) return -1;
    return WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
}

bool same_mode(const struct termios& a, const struct termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

TEST(TerminalBytes, EveryOtherControlByteIsOneGlyphAndNeverRaw) {
    for (int code = 0; code < 0x80; ++code) {
        const char byte = static_cast<char>(code);
        if (code >= 0x20 && code < 0x7f) continue;
        if (byte == '\a' || byte == '\b' || byte == '\n' || byte == '\r') continue;
        const std::string shown = terminal_bytes(std::string(1, byte));
        ASSERT_FALSE(shown.empty()) << code;
        // One UTF-8 character: a lead byte (or a blank for NUL) and continuation bytes only.
        for (std::size_t i = 1; i < shown.size(); ++i) {
            EXPECT_EQ(static_cast<unsigned char>(shown[i]) & 0xc0, 0x80) << code;
        }
        const auto first = static_cast<unsigned char>(shown[0]);
        EXPECT_TRUE(first == ' ' || first >= 0xc0) << code;
    }
    EXPECT_EQ(terminal_bytes("\x1b\x0c\x09\x7f"), "←♀○⌂");
}

TEST(TerminalConsole, TextReachesTheTerminalByTheConsoleRules) {
    TerminalChild child([] {
        ChildConsole child_console;
        Console* console = child_console.console.get();
        if (dynamic_cast<TerminalConsole*>(console) == nullptr) return kNotTheTerminalForm;
        console->write("a\ab\bc\nd\re\x1b[1mf\x0c\x09g\xc3\xa9");
        return kGood;
    });
    // BEL and BS and CR are the terminal's own; LF is the index control; ESC, FF and TAB are
    // glyphs, so the text's escape sequence never reaches the terminal.
    EXPECT_EQ(child.read_all(),
              "a\ab\bc\x1b"
              "Dd\re←[1mf♀○g\xc3\xa9");
    EXPECT_EQ(exit_code(child.wait_end()), kGood);
}

TEST(TerminalConsole, PromptWaitsForAKeyWithoutSpinningAndRestoresTheMode) {
    TerminalChild child([] {
        ChildConsole child_console;
        struct termios before {
        }, after{};
        tcgetattr(STDIN_FILENO, &before);
        prompt_and_wait(*child_console.console, "press any key");
        tcgetattr(STDIN_FILENO, &after);
        return same_mode(before, after) ? kGood : kModeChanged;
    });
    EXPECT_EQ(child.read_until("press any key"),
              "\x1b"
              "D\r press any key");
    ASSERT_TRUE(child.wait_for_key_mode());
    pause_ms(kStillWaitingMs);
    EXPECT_TRUE(child.running());
    child.type("x");
    EXPECT_EQ(exit_code(child.wait_end()), kGood);
    EXPECT_LT(child.used_cpu_ms(), kStillWaitingMs / 2);
    EXPECT_NE(child.mode().c_lflag & ICANON, 0u);
    EXPECT_NE(child.mode().c_lflag & ECHO, 0u);
    // The key was taken, not echoed.
    EXPECT_EQ(child.read_all(200), "");
}

TEST(TerminalConsole, KeptScanCodeDoesNotEndTheNextWait) {
    TerminalChild child([] {
        ChildConsole child_console;
        Console* console = child_console.console.get();
        prompt_and_wait(*console, "first");
        prompt_and_wait(*console, "second");
        // The second prompt took the kept scan code: the new key is still there.
        if (!console->key_waiting()) return kNoKeyLeft;
        return console->read_key() == 'x' ? kGood : kWrongKey;
    });
    child.read_until("first");
    ASSERT_TRUE(child.wait_for_key_mode());
    child.type("\x1b[A");
    child.read_until("second");
    ASSERT_TRUE(child.wait_for_key_mode());
    pause_ms(kStillWaitingMs);
    EXPECT_TRUE(child.running());
    child.type("x");
    EXPECT_EQ(exit_code(child.wait_end()), kGood);
}

TEST(TerminalConsole, KeysFromTheTerminalAsTheProgramSeesThem) {
    struct Typed {
        std::string bytes;
        std::string codes;  // what read_key returns for them
    } typed[] = {
        {"\x1b[A", "0 72 "}, {"\x1bOP", "0 59 "}, {"\x1b[24~", "0 134 "}, {"\x1b[1;5D", "0 75 "},
        {"\x1b", "27 "},     {"q", "113 "},       {"\xc3\xa9", "233 "},
    };
    constexpr int kKeys = 13;
    TerminalChild child([] {
        ChildConsole child_console;
        Console* console = child_console.console.get();
        console->write("ready");
        std::string codes;
        for (int i = 0; i < kKeys; ++i) codes += std::to_string(console->read_key()) + " ";
        console->write("[" + codes + "]");
        return kGood;
    });
    child.read_until("ready");
    std::string expected;
    for (const Typed& key : typed) {
        ASSERT_TRUE(child.wait_for_key_mode());
        child.type(key.bytes);
        expected += key.codes;
        // Long enough for a lone ESC to count as a key of its own.
        pause_ms(100);
    }
    // A sequence that arrives in two parts is still one key.
    ASSERT_TRUE(child.wait_for_key_mode());
    child.type("\x1b[");
    pause_ms(10);
    child.type("6~");
    expected += "0 81 ";
    EXPECT_EQ(child.read_until("]"), "[" + expected + "]");
    EXPECT_EQ(exit_code(child.wait_end()), kGood);
}

TEST(TerminalConsole, InterruptedWaitLeavesTheTerminalInItsMode) {
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
        TerminalChild child([] {
            prompt_and_wait(*ChildConsole().console, "waiting");
            return kGood;
        });
        child.read_until("waiting");
        ASSERT_TRUE(child.wait_for_key_mode());
        if (signal_number == SIGINT) {
            child.type("\x03");  // Ctrl-C still interrupts while keys are read
        } else {
            child.send_signal(signal_number);
        }
        const std::optional<int> status = child.wait_end();
        ASSERT_TRUE(status.has_value()) << strsignal(signal_number);
        EXPECT_TRUE(WIFSIGNALED(*status)) << strsignal(signal_number);
        EXPECT_EQ(WTERMSIG(*status), signal_number) << strsignal(signal_number);
        EXPECT_TRUE(same_mode(child.initial_mode(), child.mode())) << strsignal(signal_number);
    }
}

TEST(TerminalConsole, WithoutATerminalTextGoesToStandardErrorAndWaitsEndAtOnce) {
    int pipe_ends[2];
    ASSERT_EQ(pipe(pipe_ends), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        setsid();  // a new session has no controlling terminal
        dup2(pipe_ends[1], STDERR_FILENO);
        ChildConsole child_console;
        Console* console = child_console.console.get();
        if (dynamic_cast<StreamConsole*>(console) == nullptr) _exit(kNotTheStreamForm);
        prompt_and_wait(*console, "press any key");
        _exit(kGood);
    }
    close(pipe_ends[1]);
    std::string shown;
    struct pollfd watch {
        pipe_ends[0], POLLIN, 0
    };
    char chunk[256];
    while (poll(&watch, 1, 2000) > 0) {
        const ssize_t got = read(pipe_ends[0], chunk, sizeof chunk);
        if (got <= 0) break;
        shown.append(chunk, static_cast<std::size_t>(got));
    }
    close(pipe_ends[0]);
    kill(pid, SIGKILL);  // a child still waiting has failed; one that has ended is not hurt
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_EQ(exit_code(status), kGood);
    EXPECT_EQ(shown, "\r\n\r press any key");
}

}  // namespace
}  // namespace jetlist::console
