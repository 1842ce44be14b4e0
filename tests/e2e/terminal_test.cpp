// Runs the built program on a pseudo-terminal: what the terminal shows, which waits wait for a
// key, and the terminal's mode afterwards.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <termios.h>

#include <csignal>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/expected_bytes.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"
#include "support/terminal_child.h"
#include "support/terminal_run.h"

namespace jetlist {
namespace {

using testing::binary_on_terminal;
using testing::crlf;
using testing::header;
using testing::numbered;
using testing::pause_ms;
using testing::TempDir;
using testing::TerminalChild;
using testing::usage_after_pause;
using testing::usage_before_pause;

using testing::kFailureStatus;

// How long a run is watched to show that it still waits.
constexpr int kStillWaitingMs = 200;
// Processor time a waiting run may use in that time: far less than a wait that polled without
// pause would.
constexpr long kIdleCpuMs = kStillWaitingMs / 4;

constexpr std::string_view kGeometryReport = testing::kDefaultGeometryReport;
// The console prompts as the terminal receives them: each LF is the index control ESC "D", and
// each prompt opens with LF, CR and a blank.
constexpr std::string_view kNothingToPrintShown =
    "\033D\r \a I thought you wanted to print something?\a\033D Press a key to continue";
constexpr std::string_view kPauseShown = "\033D\r press any key";

using testing::kPortraitSetup;
using testing::kReloadPrompts;

// A run ends the line it leaves open on the terminal: on standard output with CR LF (to which
// the terminal adds a CR), on the console with CR and the index control.
constexpr std::string_view kOutputLineEnd = "\r\r\n";
constexpr std::string_view kConsoleLineEnd =
    "\r\033"
    "D";

// Standard output text as the terminal receives it: the stream has made each LF CR LF, and the
// terminal's own output processing (ONLCR, left as a fresh terminal has it) puts one more CR
// before every LF.
std::string on_terminal(std::string_view stream_bytes) {
    return crlf(stream_bytes);
}

int exit_code(std::optional<int> status) {
    return status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
}

::testing::AssertionResult same_mode(const struct termios& before, const struct termios& after) {
    if (before.c_lflag == after.c_lflag && before.c_iflag == after.c_iflag &&
        before.c_oflag == after.c_oflag && before.c_cc[VMIN] == after.c_cc[VMIN] &&
        before.c_cc[VTIME] == after.c_cc[VTIME]) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "the terminal's mode changed: lflag " << std::hex
                                         << before.c_lflag << " -> " << after.c_lflag;
}

// The run has gone into key mode and is still running a while later, no key typed, having
// used next to no processor time meanwhile.
::testing::AssertionResult waits_for_a_key(TerminalChild& child) {
    if (!child.wait_for_key_mode()) {
        return ::testing::AssertionFailure() << "the terminal never went into key mode";
    }
    const long cpu_before = child.cpu_ms_so_far();
    pause_ms(kStillWaitingMs);
    const long cpu_used = child.cpu_ms_so_far() - cpu_before;
    if (!child.running()) return ::testing::AssertionFailure() << "the run ended without a key";
    if (cpu_before < 0 || cpu_used >= kIdleCpuMs) {
        return ::testing::AssertionFailure() << "the wait used " << cpu_used << " ms of processor";
    }
    return ::testing::AssertionSuccess();
}

TEST(TerminalEndToEnd, GeometryReportOnTheTerminalWhileBothStreamsGoToFiles) {
    TempDir dir;
    dir.write("demo.txt", "alpha\nbeta\n");
    TerminalChild child(
        binary_on_terminal(dir.path(), {"demo.txt"}, {dir.file("out.txt"), dir.file("err.txt")}));
    EXPECT_EQ(child.read_all(), std::string(kGeometryReport) + std::string(kConsoleLineEnd));
    EXPECT_EQ(exit_code(child.wait_end()), 0);
    EXPECT_EQ(dir.read("out.txt"), "\r\nNow printing file demo.txt");
    EXPECT_EQ(dir.read("err.txt"), "");
    EXPECT_EQ(dir.read("prn.out"),
              crlf(std::string(kPortraitSetup) + header("demo.txt", 1) + numbered(1, "alpha\n") +
                   numbered(2, "beta\n") + "\f\033E"));
}

TEST(TerminalEndToEnd, NothingToPrintPromptAndUsagePauseEachWaitForAKey) {
    // An arrow at the prompt leaves its scan code kept, which is no key waiting: the pause still
    // waits for a key of its own.
    for (const std::string_view first_key : {"x", "\x1b[A"}) {
        SCOPED_TRACE(::testing::PrintToString(first_key));
        TempDir dir;
        TerminalChild child(binary_on_terminal(dir.path(), {"/L"}));
        EXPECT_EQ(child.read_until(kNothingToPrintShown), kNothingToPrintShown);
        ASSERT_TRUE(waits_for_a_key(child));
        child.type(first_key);
        // The key is not echoed; the usage screen's first half follows on standard output.
        EXPECT_EQ(child.read_until(kPauseShown),
                  on_terminal(usage_before_pause()) + std::string(kPauseShown));
        ASSERT_TRUE(waits_for_a_key(child));
        child.type("y");
        EXPECT_EQ(child.read_all(), on_terminal(usage_after_pause()) + std::string(kOutputLineEnd));
        EXPECT_EQ(exit_code(child.wait_end()), kFailureStatus);
        EXPECT_TRUE(same_mode(child.initial_mode(), child.mode()));
        EXPECT_FALSE(dir.exists("prn.out"));
    }
}

TEST(TerminalEndToEnd, UsageScreenToAFileOrAPagerDoesNotPause) {
    // A pager behind standard output would read the key the pause waits for.
    const struct {
        std::vector<std::string> words;
        int status;
        bool prompt;  // nothing to print: that prompt still waits on the terminal
    } cases[] = {
        {{"/?"}, 0, false},
        {{"/L"}, kFailureStatus, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.words));
        TempDir dir;
        TerminalChild child(binary_on_terminal(dir.path(), c.words, {dir.file("out.txt"), ""}));
        if (c.prompt) {
            EXPECT_EQ(child.read_until(kNothingToPrintShown), kNothingToPrintShown);
            ASSERT_TRUE(waits_for_a_key(child));
            child.type("x");
        }
        EXPECT_EQ(exit_code(child.wait_end()), c.status);
        EXPECT_EQ(child.read_all(), c.prompt ? kConsoleLineEnd : "");
        EXPECT_EQ(dir.read("out.txt"), usage_before_pause() + usage_after_pause());
        EXPECT_TRUE(same_mode(child.initial_mode(), child.mode()));
    }
}

TEST(TerminalEndToEnd, AJobIsNeverWrittenToATerminal) {
    const std::string advice =
        " is a terminal, and a print job is not written to one: redirect standard output to a "
        "file or a command, or name a file with -o FILE - program aborted!\a\n";
    const struct {
        std::vector<std::string> words;
        std::string named;
    } cases[] = {
        {{"/O-", "a.txt"}, "stdout"},
        {{"/PDF", "/O-", "a.txt"}, "stdout"},
        {{"/O/dev/tty", "a.txt"}, "/dev/tty"},
        {{"/DU", "/O-", "a.txt"}, "stdout"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.words));
        TempDir dir;
        dir.write("a.txt", "alpha\n");
        TerminalChild child(binary_on_terminal(dir.path(), c.words));
        EXPECT_EQ(exit_code(child.wait_end()), kFailureStatus);
        EXPECT_EQ(child.read_all(), on_terminal(crlf("\a\n " + c.named + advice)));
        EXPECT_FALSE(dir.exists("prn.out"));
        EXPECT_FALSE(dir.exists("testPRN"));
    }
    // A pager is a command, not a terminal: the job goes to it.
    TempDir dir;
    dir.write("a.txt", "alpha\n");
    std::map<std::string, std::string> environment = testing::fixed_environment(dir.path());
    environment["JETLIST_PRN"] = "|cat > job.out";
    TerminalChild child(
        binary_on_terminal(dir.path(), {"a.txt"}, {dir.file("out.txt"), ""}, environment));
    EXPECT_EQ(exit_code(child.wait_end()), 0);
    EXPECT_EQ(dir.read("job.out"), testing::test_file_listing("a.txt", "alpha\n"));
}

TEST(TerminalEndToEnd, AFinishedRunSaysHowManyPagesWentWhere) {
    std::string three_pages;
    for (int i = 1; i <= 120; ++i) three_pages += "line " + std::to_string(i) + "\n";
    const std::string report(kGeometryReport);
    const std::string two_up_report = " source characters per line 69, source lines per page 42 ";
    const std::string four_up_report = " source characters per line 51, source lines per page 27 ";
    // The run ends the console's line (or with /O- the line of the progress that standard
    // error takes), and says where its pages went: the pages, with /M2 and /M4 the sheets.
    const std::string console_end = report + std::string(kConsoleLineEnd);
    const struct {
        std::vector<std::string> words;
        std::string text;
        std::string before;  // what the terminal shows before it
        std::string summary;
    } cases[] = {
        {{"a.txt"}, "alpha\n", console_end, "1 page to PRN_PATH"},
        {{"/F", "a.txt"}, three_pages, console_end, "3 pages to testPRN"},
        {{"/Oout.pdf", "a.txt"}, three_pages, console_end, "3 pages to out.pdf"},
        {{"/O-", "a.txt"},
         "alpha\n",
         report + on_terminal(crlf("\nNow printing file a.txt\n")),
         "1 page to standard output"},
        {{"/M2", "/F", "a.txt"},
         three_pages,
         two_up_report + std::string(kConsoleLineEnd),
         "2 sheets to testPRN"},
        {{"/M2", "/F", "a.txt", "a.txt"},
         "alpha\n",
         two_up_report + std::string(kConsoleLineEnd),
         "2 sheets to testPRN"},
        {{"/M2", "/F", "a.txt"},
         "alpha\n",
         two_up_report + std::string(kConsoleLineEnd),
         "1 sheet to testPRN"},
        // Five quarters fill a sheet and begin another; every file begins its own.
        {{"/M4", "/F", "a.txt"},
         three_pages,
         four_up_report + std::string(kConsoleLineEnd),
         "2 sheets to testPRN"},
        {{"/M4", "/F", "a.txt", "a.txt"},
         "alpha\n",
         four_up_report + std::string(kConsoleLineEnd),
         "2 sheets to testPRN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.words));
        TempDir dir;
        dir.write("a.txt", c.text);
        std::string summary = c.summary;
        if (const std::size_t at = summary.find("PRN_PATH"); at != std::string::npos) {
            summary.replace(at, 8, dir.file("prn.out"));
        }
        TerminalChild child(binary_on_terminal(dir.path(), c.words, {dir.file("out.txt"), ""}));
        EXPECT_EQ(exit_code(child.wait_end()), 0);
        EXPECT_EQ(child.read_all(), c.before + on_terminal(crlf(summary + "\n")));
    }
}

// A job of two pages: the first is odd, the second even.
struct TwoPageJob {
    std::string source;
    std::string odd_pages;   // the set-up and page 1
    std::string even_pages;  // page 2, opening with its form feed
};

TwoPageJob two_page_job() {
    TwoPageJob job{"", std::string(kPortraitSetup) + header("a.txt", 1), "\f" + header("a.txt", 2)};
    for (int i = 1; i <= 60; ++i) {
        const std::string line = "text " + std::to_string(i) + "\n";
        job.source += line;
        (i <= 57 ? job.odd_pages : job.even_pages) += numbered(i, line);
    }
    return job;
}

TEST(TerminalEndToEnd, ManualDuplexWaitsForTheReloadBetweenOddAndEvenPages) {
    const TwoPageJob job = two_page_job();
    const std::string progress_and_prompts =
        crlf("\nNow printing file a.txt" + std::string(kReloadPrompts));
    for (const bool to_file : {false, true}) {
        SCOPED_TRACE(to_file ? "standard output to a file" : "standard output on the terminal");
        TempDir dir;
        dir.write("a.txt", job.source);
        const std::string out = to_file ? dir.file("out.txt") : "";
        TerminalChild child(binary_on_terminal(dir.path(), {"/DU", "/F", "a.txt"}, {out, ""}));
        const std::string shown =
            std::string(kGeometryReport) + (to_file ? "" : on_terminal(progress_and_prompts));
        EXPECT_EQ(child.read_until(shown), shown);
        ASSERT_TRUE(waits_for_a_key(child));
        // While the run waits, the odd pages are out and ejected, and nothing of the even ones.
        EXPECT_EQ(dir.read("testPRN2"), crlf(job.odd_pages + "\f"));
        if (to_file) {
            EXPECT_EQ(dir.read("out.txt"), progress_and_prompts);
        }
        child.type("x");
        EXPECT_EQ(exit_code(child.wait_end()), 0);
        // The run ends its line and says where its pages went.
        EXPECT_EQ(child.read_all(), std::string(to_file ? kConsoleLineEnd : kOutputLineEnd) +
                                        on_terminal(crlf("2 pages to testPRN2\n")));
        EXPECT_EQ(
            dir.read("testPRN2"),
            crlf(job.odd_pages + "\f" + std::string(kPortraitSetup) + job.even_pages.substr(1) +
                 "\f" + std::string(testing::kPrinterReset) + std::string(testing::kPjlEndOfJob)));
        EXPECT_TRUE(same_mode(child.initial_mode(), child.mode()));
    }
}

TEST(TerminalEndToEnd, ManualDuplexToAnOutputFileOrStandardOutputWaitsForTheReload) {
    const TwoPageJob job = two_page_job();
    // The same on the terminal either way: with /O- the progress and the prompts come by
    // standard error.
    const std::string shown =
        std::string(kGeometryReport) +
        on_terminal(crlf("\nNow printing file a.txt" + std::string(kReloadPrompts)));
    const struct {
        std::string word;
        std::string file;  // that receives both passes
        bool on_standard_output;
        std::string summary;
    } cases[] = {
        {"/Oout.pcl", "out.pcl", false, "2 pages to out.pcl\n"},
        {"/O-", "out.txt", true, "2 pages to standard output\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        TempDir dir;
        dir.write("a.txt", job.source);
        const std::string out = c.on_standard_output ? dir.file(c.file) : "";
        TerminalChild child(binary_on_terminal(dir.path(), {"/DU", c.word, "a.txt"}, {out, ""}));
        EXPECT_EQ(child.read_until(shown), shown);
        ASSERT_TRUE(waits_for_a_key(child));
        // While the run waits, the odd pages are out and ejected, and nothing of the even ones.
        EXPECT_EQ(dir.read(c.file), crlf(job.odd_pages + "\f"));
        child.type("x");
        EXPECT_EQ(exit_code(child.wait_end()), 0);
        EXPECT_EQ(child.read_all(), std::string(kOutputLineEnd) + on_terminal(crlf(c.summary)));
        EXPECT_EQ(
            dir.read(c.file),
            crlf(job.odd_pages + "\f" + std::string(kPortraitSetup) + job.even_pages.substr(1) +
                 "\f" + std::string(testing::kPrinterReset) + std::string(testing::kPjlEndOfJob)));
        EXPECT_EQ(dir.read("testPRN"), crlf(job.odd_pages + job.even_pages + "\f\033E"));
        EXPECT_FALSE(dir.exists("prn.out"));
        EXPECT_TRUE(same_mode(child.initial_mode(), child.mode()));
    }
}

TEST(TerminalEndToEnd, InterruptedWaitEndsTheRunAndRestoresTheTerminal) {
    TempDir dir;
    dir.write("a.txt", two_page_job().source);
    const struct {
        const char* name;
        std::vector<std::string> words;
        std::function<void(TerminalChild&)> reach_the_wait;
        std::function<void(TerminalChild&)> interrupt;
        int signal_number;
    } cases[] = {
        {"SIGINT at the nothing-to-print prompt",
         {"/L"},
         [](TerminalChild& child) { child.read_until(kNothingToPrintShown); },
         [](TerminalChild& child) { child.send_signal(SIGINT); },
         SIGINT},
        {"SIGTERM at the usage pause",
         {"/L"},
         [](TerminalChild& child) {
             child.read_until(kNothingToPrintShown);
             ASSERT_TRUE(child.wait_for_key_mode());
             child.type("x");
             child.read_until(kPauseShown);
         },
         [](TerminalChild& child) { child.send_signal(SIGTERM); },
         SIGTERM},
        {"Ctrl-C at the reload wait",
         {"/DU", "/F", "a.txt"},
         [](TerminalChild& child) { child.read_until("paper is reloaded"); },
         [](TerminalChild& child) { child.type("\x03"); },
         SIGINT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TerminalChild child(binary_on_terminal(dir.path(), c.words));
        c.reach_the_wait(child);
        ASSERT_TRUE(child.wait_for_key_mode());
        c.interrupt(child);
        const std::optional<int> status = child.wait_end();
        ASSERT_TRUE(status.has_value());
        // The run cancels its job and ends itself with the status a shell gives the signal.
        ASSERT_TRUE(WIFEXITED(*status));
        EXPECT_EQ(WEXITSTATUS(*status), 128 + c.signal_number);
        EXPECT_TRUE(same_mode(child.initial_mode(), child.mode()));
    }
}

}  // namespace
}  // namespace jetlist
