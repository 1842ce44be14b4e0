// Long options on the built program: the help and the languages on standard output, a
// refused word ending the run with status 2, and a PDF by long options.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ascii.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"
#include "support/terminal_child.h"
#include "support/terminal_run.h"
#include "support/unloadable_module.h"

namespace jetlist {
namespace {

using testing::BinaryResult;
using testing::run_binary;
using testing::TempDir;

// Splits on "\n" and drops one "\r" from the end of each line, so "C\r\nDiff\r\n" gives "C" and
// "Diff". A final newline adds no empty entry, an empty line within the text is kept, and an empty
// text gives no lines.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    std::string line;
    while (std::getline(stream, line)) {
        if (line.ends_with('\r')) line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

TEST(LongOptionsRun, HelpGoesToStandardOutputWithNoPause) {
    TempDir dir;
    dir.write("a.txt", "hello\n");
    // The file word is a listable file, so the missing prn.out at the end shows that --help wins
    // over printing.
    const BinaryResult result = run_binary(dir.path(), {"--help", "a.txt"});
    EXPECT_EQ(result.status, 0);
    // Without a terminal a pause would show on standard error.
    EXPECT_EQ(result.standard_error, "");
    EXPECT_TRUE(result.standard_output.starts_with("Usage: jetlist [OPTION]... [--] FILE...\r\n"));
    // The blanks are part of the match: the slash word and its long form must stand in one row
    // with this column spacing.
    EXPECT_NE(result.standard_output.find("  /PDF           --pdf "), std::string::npos);
    EXPECT_FALSE(dir.exists("prn.out"));
}

TEST(LongOptionsRun, HelpOnATerminalWaitsForNoKey) {
    TempDir dir;
    // Standard output goes to out.txt, so the help is read back from there and the terminal would
    // show only a prompt.
    testing::TerminalChild child(
        testing::binary_on_terminal(dir.path(), {"--help"}, {dir.file("out.txt"), ""}));
    // Nothing shows on the terminal, and the run ends with no key typed.
    EXPECT_EQ(child.read_all(), "");
    const std::optional<int> status = child.wait_end();
    ASSERT_TRUE(status.has_value());
    // The value is a raw wait status: the exit code means something only once WIFEXITED holds, so
    // a run ended by a signal fails here.
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    EXPECT_TRUE(dir.read("out.txt").starts_with("Usage: jetlist [OPTION]..."));
}

TEST(LongOptionsRun, AnUnknownOptionSendsNothing) {
    TempDir dir;
    dir.write("x.c", "int x;\n");
    // The file exists and could be printed, so only the refused word accounts for there being no
    // job.
    const BinaryResult result = run_binary(dir.path(), {"--pfd", "x.c"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.standard_output, "");
    EXPECT_EQ(result.standard_error,
              "jetlist: unknown option '--pfd'\r\nTry 'jetlist --help' for more information.\r\n");
    EXPECT_FALSE(dir.exists("prn.out"));
}

TEST(LongOptionsRun, APdfByLongOptionsIsTheOneBySlashWords) {
    TempDir dir;
    dir.write("a.txt", "alpha\tbeta\nline two\n");
    const BinaryResult by_long =
        run_binary(dir.path(), {"--pdf", "--landscape", "-o", "long.pdf", "a.txt"});
    ASSERT_EQ(by_long.status, 0) << by_long.standard_error;
    const BinaryResult by_slash = run_binary(dir.path(), {"/PDF", "/L", "/Oslash.pdf", "a.txt"});
    ASSERT_EQ(by_slash.status, 0) << by_slash.standard_error;
    // Without this, two outputs equally empty or equally wrong would pass the comparison below.
    EXPECT_TRUE(dir.read("long.pdf").starts_with("%PDF-"));
    // Compared byte for byte, so content that varied with the output name or between runs would
    // fail.
    EXPECT_EQ(dir.read("long.pdf"), dir.read("slash.pdf"));
}

TEST(LongOptionsRun, ListLanguagesNamesEachOnceSorted) {
    TempDir dir;
    const BinaryResult result = run_binary(dir.path(), {"--list-languages"});
    ASSERT_EQ(result.status, 0) << result.standard_error;
    EXPECT_EQ(result.standard_error, "");
    const std::vector<std::string> names = lines_of(result.standard_output);
    // A sample of names, not the whole list.
    for (const std::string known : {"C", "C++", "Python", "Diff", "Bash"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), known), names.end()) << known;
    }
    // Orders without regard to ASCII case: "awk" comes before "Bash", though by byte value 'a'
    // (97) follows 'B' (66).
    const auto before = [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(
            a.begin(), a.end(), b.begin(), b.end(),
            [](char x, char y) { return platform::ascii_upper(x) < platform::ascii_upper(y); });
    };
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end(), before));
    // The sort check accepts equal neighbours, so a name listed twice in a row is caught only
    // here.
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
}

TEST(LongOptionsRun, ListLanguagesWithoutTheModuleSaysWhatHighlightSays) {
    TempDir dir;
    const std::string program = dir.file("jetlist");
    // The run uses a copy in the same directory the helper is given for the module, which leaves
    // the built program's own directory alone.
    std::filesystem::copy_file(testing::binary_path(), program);
    testing::for_each_unloadable_module(dir, "jetlist-syntax.so", [&](const auto& c) {
        SCOPED_TRACE(c.broken ? "broken" : "missing");
        const BinaryResult result = testing::run_program_copy(
            program, dir.path(), {"--list-languages"}, testing::fixed_environment(dir.path()));
        EXPECT_EQ(result.status, 255);
        EXPECT_EQ(result.standard_output, "");
        // Path and reason come from each case, so one expectation serves both the broken and the
        // missing module.
        EXPECT_EQ(result.standard_error, "\a\r\n Syntax emphasis is not available: " + c.path +
                                             " could not be loaded (" + c.reason + ")\a\r\n");
    });
}

}  // namespace
}  // namespace jetlist
