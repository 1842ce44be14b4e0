// The edges of a run, end to end: what ends it before anything is opened, standard input that
// cannot be listed, reading that starts at once, and the last line on a terminal.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/binary_process.h"
#include "support/expected_bytes.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"
#include "support/terminal_child.h"
#include "support/terminal_run.h"

namespace jetlist {
namespace {

using testing::BinaryResult;
using testing::fixed_environment;
using testing::kFailureStatus;
using testing::run_binary;
using testing::TempDir;
using testing::TerminalChild;

TEST(RunEdges, ASourceDateTheHeadersCannotShowEndsTheRunBeforeAnythingIsOpened) {
    // Letters, signs, an exponent and a blank on either side are each refused, so only bare digits
    // pass. The twenty nines do not fit in 64 bits, and the last value is one second past the
    // limit that the message names.
    for (const std::string value :
         {"abc", "-1", "1e9", " 5", "5 ", "+5", "99999999999999999999", "253402300800"}) {
        SCOPED_TRACE(value);
        TempDir dir;
        dir.write("a.txt", "alpha\n");
        auto environment = fixed_environment(dir.path());
        environment["SOURCE_DATE_EPOCH"] = value;
        const BinaryResult result = run_binary(dir.path(), {"/F", "a.txt"}, environment);
        EXPECT_EQ(result.status, kFailureStatus);
        EXPECT_EQ(result.standard_output, "");
        EXPECT_EQ(result.standard_error,
                  "\a\r\n SOURCE_DATE_EPOCH \"" + value +
                      "\" is not a number of seconds from 0 to 253402300799 - program "
                      "aborted!\a\r\n");
        // /F would have created testPRN, so its absence shows that the date is checked before the
        // output is opened.
        EXPECT_FALSE(dir.exists("testPRN"));
    }
}

TEST(RunEdges, TheLastSecondOfTheYear9999AndAnEmptySourceDateAreTaken) {
    TempDir dir;
    dir.write("a.txt", "alpha\n");
    auto environment = fixed_environment(dir.path());
    // One second later the year would have five digits. The test above has that next value
    // refused, so the two together fix the limit from both sides.
    environment["SOURCE_DATE_EPOCH"] = "253402300799";
    ASSERT_EQ(run_binary(dir.path(), {"a.txt"}, environment).status, 0);
    EXPECT_NE(dir.read("prn.out").find("Fri Dec 31 23:59:59 9999"), std::string::npos);
    // Empty counts as unset: the clock's time, whatever it is.
    environment["SOURCE_DATE_EPOCH"] = "";
    const BinaryResult result = run_binary(dir.path(), {"a.txt"}, environment);
    EXPECT_EQ(result.status, 0) << result.standard_error;
    // Both runs write prn.out in the same directory, so this also relies on the second run
    // replacing the first one's job instead of adding to it.
    EXPECT_EQ(dir.read("prn.out").find("9999"), std::string::npos);
}

TEST(RunEdges, AnOptionFileThatCannotBeReadEndsTheRunBeforeAnythingIsOpened) {
    const struct {
        const char* name;
        // Lambdas without captures convert to this plain function pointer. Each prepares its
        // obstacle in the new directory of its own case.
        void (*make)(const TempDir& dir);
        std::string message;
    } cases[] = {
        {"a directory",
         [](const TempDir& dir) { std::filesystem::create_directory(dir.file("options.djp")); },
         "\a\r\n Could not read the option file options.djp: Is a directory\a\r\n"},
        {"a loop of links",
         [](const TempDir& dir) {
             // The first argument is the target and the second the link, so "loop" points to
             // charset.djp and charset.djp back to "loop". Opening either fails with ELOOP, which
             // is a different error from a name that does not exist.
             std::filesystem::create_symlink("charset.djp", dir.file("loop"));
             std::filesystem::create_symlink("loop", dir.file("charset.djp"));
         },
         "\a\r\n Could not read the option file charset.djp: Too many levels of symbolic "
         "links\a\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.write("a.txt", "alpha\n");
        c.make(dir);
        const BinaryResult result = run_binary(dir.path(), {"a.txt"});
        EXPECT_EQ(result.status, kFailureStatus);
        EXPECT_EQ(result.standard_output, "");
        EXPECT_EQ(result.standard_error, c.message);
        EXPECT_FALSE(dir.exists("prn.out"));
    }
    // A link that leads nowhere is no file: it is left out as a missing one is.
    TempDir dir;
    dir.write("a.txt", "alpha\n");
    // Following this link gives the same "no such file" error as a missing name, which is why it
    // must not end the run as the loop above does.
    std::filesystem::create_symlink("nowhere", dir.file("options.djp"));
    const BinaryResult result = run_binary(dir.path(), {"a.txt"});
    EXPECT_EQ(result.status, 0) << result.standard_error;
    EXPECT_EQ(result.standard_error, testing::kDefaultGeometryReport);
}

TEST(RunEdges, ADirectoryIsNoFileToList) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("sub"));
    dir.write("a.txt", "alpha\n");
    // Like the message for a missing file, this one ends in a bell without a line end, so a
    // following message brings its own CR LF.
    const std::string message = "\a\r\n sub is a directory, not a file ! \a";
    // Alone: nothing is begun, not even the printer's set-up.
    const BinaryResult alone = run_binary(dir.path(), {"sub"});
    EXPECT_EQ(alone.status, kFailureStatus);
    EXPECT_EQ(alone.standard_output, "");
    // The geometry report is missing here because no job was begun. Below, where a.txt can be
    // listed, it is expected in front of the same message.
    EXPECT_EQ(alone.standard_error, message);
    EXPECT_FALSE(dir.exists("prn.out"));
    const BinaryResult to_file = run_binary(dir.path(), {"/F", "sub"});
    EXPECT_EQ(to_file.standard_error, message);
    EXPECT_FALSE(dir.exists("testPRN"));
    // Among files: reported at its turn, the others printed.
    const BinaryResult among = run_binary(dir.path(), {"/F", "sub", "a.txt"});
    EXPECT_EQ(among.status, kFailureStatus);
    EXPECT_EQ(among.standard_output, "\r\nNow printing file a.txt");
    // The directory is the first file word, yet the report precedes its message: the job is set up
    // before any file word has its turn.
    EXPECT_EQ(among.standard_error, std::string(testing::kDefaultGeometryReport) + message);
    EXPECT_EQ(dir.read("testPRN"), testing::test_file_listing("a.txt", "alpha\n"));
}

TEST(RunEdges, StandardInputThatCannotBeReadPrintsNoHeader) {
    TempDir dir;
    dir.write("a.txt", "alpha\n");
    const std::string message = "\a\r\n Error reading stdin\a\r\n";
    // Alone: nothing is begun.
    const BinaryResult alone = testing::run_binary_reading(dir.path(), {"/F", "-"}, "/tmp");
    EXPECT_EQ(alone.status, kFailureStatus);
    EXPECT_EQ(alone.standard_output, "");
    EXPECT_EQ(alone.standard_error, message);
    EXPECT_FALSE(dir.exists("testPRN"));
    // After a file: no header page of stdin, only the file's.
    const BinaryResult after =
        testing::run_binary_reading(dir.path(), {"/F", "a.txt", "-"}, "/tmp");
    EXPECT_EQ(after.status, kFailureStatus);
    EXPECT_EQ(after.standard_output, "\r\nNow printing file a.txt");
    EXPECT_EQ(after.standard_error, std::string(testing::kDefaultGeometryReport) + message);
    // The listing equals that of a run with a.txt alone, so the failed stdin leaves neither a
    // header nor an extra page in the job.
    EXPECT_EQ(dir.read("testPRN"), testing::test_file_listing("a.txt", "alpha\n"));
}

TEST(RunEdges, StandardInputThatIsTheOutputIsNeverRead) {
    TempDir dir;
    dir.write("a.txt", "alpha\n");
    dir.write("x.prn", "an earlier job\n");
    auto environment = fixed_environment(dir.path());
    // The variable makes x.prn the printer, so the run without /F would write to the very file it
    // gets as standard input. With /F the output is testPRN, and the second case feeds that one
    // instead.
    environment["JETLIST_PRN"] = dir.file("x.prn");
    const std::string message = "\a\r\n stdin is the output of this run\a\r\n";
    const struct {
        std::vector<std::string> words;
        std::string input;
    } runs[] = {
        {{"-"}, "x.prn"},
        {{"/F", "-"}, "testPRN"},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.input);
        dir.write(run.input, "an earlier job\n");
        const BinaryResult result =
            testing::run_binary_reading(dir.path(), run.words, dir.file(run.input), environment);
        EXPECT_EQ(result.status, kFailureStatus);
        EXPECT_EQ(result.standard_output, "");
        EXPECT_EQ(result.standard_error, message);
        // Opening an output for writing could already empty it, so the unchanged text shows that
        // the two files are compared before that happens.
        EXPECT_EQ(dir.read(run.input), "an earlier job\n");
    }
    // With a file to list, the job is printed and stdin refused at its turn.
    const BinaryResult result =
        testing::run_binary_reading(dir.path(), {"a.txt", "-"}, dir.file("x.prn"), environment);
    EXPECT_EQ(result.status, kFailureStatus);
    EXPECT_EQ(result.standard_error, std::string(testing::kDefaultGeometryReport) + message);
    // A second directory gives the same job through the default prn.out, to compare byte for byte
    // with what x.prn received.
    TempDir reference;
    reference.write("a.txt", "alpha\n");
    ASSERT_EQ(run_binary(reference.path(), {"a.txt"}).status, 0);
    EXPECT_EQ(dir.read("x.prn"), reference.read("prn.out"));
}

TEST(RunEdges, APipeIsListedFromItsFirstReadWithoutWaitingForMore) {
    // The writer keeps the pipe open long after its four lines: a run that waited for 64 KiB or
    // the end would wait for it.
    TempDir dir;
    int pipe_ends[2] = {-1, -1};
    ASSERT_EQ(::pipe(pipe_ends), 0);
    const std::string lines = "a\nb\nc\nd\n";
    // The eight bytes fit in the pipe's buffer, so this write returns although no reader has
    // started yet.
    ASSERT_EQ(::write(pipe_ends[1], lines.data(), lines.size()),
              static_cast<ssize_t>(lines.size()));
    const auto start = std::chrono::steady_clock::now();
    // /T3 ends the listing after the third of the four lines, so the run can finish without seeing
    // the end of its input. The child must close its copy of the write end, or it would itself
    // keep the pipe open.
    testing::BinaryProcess run(dir.path(), {"/F", "/T3", "-"}, fixed_environment(dir.path()),
                               [&pipe_ends] {
                                   ::dup2(pipe_ends[0], 0);
                                   ::close(pipe_ends[0]);
                                   ::close(pipe_ends[1]);
                               });
    ::close(pipe_ends[0]);
    // The test still holds the write end during this wait. Closing it earlier would give the run
    // an end of input and hide a run that waits for one.
    const std::optional<int> status = run.wait_end(5000);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    ::close(pipe_ends[1]);
    // Both ends are closed by now, so a failure that leaves the test here leaks no descriptor.
    ASSERT_TRUE(status.has_value()) << "the run waited for the pipe's end";
    EXPECT_EQ(*status, 0) << run.standard_error();
    EXPECT_LT(elapsed, std::chrono::seconds(5));
    EXPECT_EQ(run.standard_output(), "\r\nNow printing file stdin");
    EXPECT_EQ(dir.read("testPRN"), testing::test_file_listing("stdin", "a\nb\nc\n"));
}

// Gives -1 when the run did not end in time or was killed by a signal. An exit code lies from 0 to
// 255, so -1 cannot be mistaken for one.
int exit_code(std::optional<int> status) {
    return status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
}

// Standard output as the terminal shows it: the stream makes each LF CR LF, and the terminal's
// output processing puts one more CR in front.
std::string on_terminal(std::string_view text) {
    // Applied twice, a "\n" becomes "\r\n" and then "\r\r\n".
    return testing::crlf(testing::crlf(text));
}

TEST(RunEdges, AKeyboardEndsStandardInputWithOneCtrlD) {
    // The typed lines all end in a newline, and the second case types nothing, so Ctrl-D always
    // comes at the start of a line. There it means end of input; after an unfinished line it would
    // only hand that line over.
    for (const std::string typed : {"one\ntwo\n", ""}) {
        SCOPED_TRACE(typed);
        TempDir dir;
        TerminalChild child(testing::binary_on_terminal(
            dir.path(), {"/F", "-"}, {dir.file("out.txt"), dir.file("err.txt")}));
        child.type(typed + "\x04");
        // A terminal's end of input does not last: a further read would wait for more typing. The
        // run must stop at the first one, or this wait would not end with status 0.
        EXPECT_EQ(exit_code(child.wait_end()), 0) << child.read_all();
        EXPECT_EQ(dir.read("testPRN"), testing::test_file_listing("stdin", typed));
    }
}

TEST(RunEdges, TheProgressLineShowsANamesControlBytesOnATerminalOnly) {
    TempDir dir;
    // The name holds the sequence with which many terminals set their window title, ended by a
    // bell. Printed raw, it would act on the terminal instead of being seen.
    const std::string name = "bad\x1b]0;title\a.txt";
    dir.write(name, "alpha\n");
    TerminalChild child(testing::binary_on_terminal(dir.path(), {"/F", name}));
    // In caret notation the escape becomes ^[ and the bell ^G, while the printable characters
    // between them stay.
    EXPECT_EQ(child.read_all(), std::string(testing::kDefaultGeometryReport) +
                                    on_terminal("\nNow printing file bad^[]0;title^G.txt\n"
                                                "1 page to testPRN\n"));
    EXPECT_EQ(exit_code(child.wait_end()), 0);
    const BinaryResult to_file = run_binary(dir.path(), {"/F", name});
    // Output that is not a terminal gets the name's bytes unchanged, and no line with the page
    // count.
    EXPECT_EQ(to_file.standard_output, "\r\nNow printing file " + name);
}

TEST(RunEdges, TheRunEndsTheLineItLeavesOpenOnATerminal) {
    TempDir dir;
    dir.write("a.txt", "alpha\n");
    const std::string report(testing::kDefaultGeometryReport);
    // The console's LF is the index control, down in the same column: a CR goes first.
    const std::string console_line_end =
        "\r\x1b"
        "D";
    // A finished run then says where its pages went.
    const std::string summary = on_terminal("1 page to " + dir.file("prn.out") + "\n");
    {  // the progress line on standard output
        TerminalChild child(testing::binary_on_terminal(dir.path(), {"a.txt"}));
        // The report leaves its line open and the progress line starts with a line end, so only
        // the progress line needs one from the run before the summary.
        EXPECT_EQ(child.read_all(), report + on_terminal("\nNow printing file a.txt\n") + summary);
        EXPECT_EQ(exit_code(child.wait_end()), 0);
    }
    {  // the console's report, standard output going to a file that keeps its bytes
        TerminalChild child(
            testing::binary_on_terminal(dir.path(), {"a.txt"}, {dir.file("out.txt"), ""}));
        // With the progress line gone to the file, the report is the last open text on the
        // terminal. It is closed with the console's own CR and index, not with the doubled CR of
        // standard output.
        EXPECT_EQ(child.read_all(), report + console_line_end + summary);
        EXPECT_EQ(exit_code(child.wait_end()), 0);
        // The line end is added for the terminal only, so the file stops right after the name.
        EXPECT_EQ(dir.read("out.txt"), "\r\nNow printing file a.txt");
    }
    {  // a message on standard error
        TerminalChild child(testing::binary_on_terminal(dir.path(), {"missing.txt"}));
        // No job was begun, so neither the report nor the summary appears, only the message and
        // the line end that closes it.
        EXPECT_EQ(child.read_all(), on_terminal("\a\n missing.txt was not found ! \a\n"));
        EXPECT_EQ(exit_code(child.wait_end()), kFailureStatus);
    }
}

}  // namespace
}  // namespace jetlist
