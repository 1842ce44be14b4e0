// Long options, in process: each stands for its slash word byte for byte, a refused one ends
// the run before anything is opened, and the help shows every option in both forms.
#include "job/long_options.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "job/driver.h"
#include "job/help.h"
#include "support/expected_bytes.h"
#include "support/memory_run_io.h"

namespace jetlist {
namespace {

using testing::crlf;
using testing::MemoryRunIo;

constexpr std::string_view kProgram = "/opt/bin/jetlist";
constexpr int kUsageError = 2;

// Tabs, a terminal colour sequence, a break word, a letter outside ASCII, a keyword.
constexpr std::string_view kText =
    "alpha\tbeta\n\x1b[1mbold\x1b[0m word\nline three\ncaf\xc3\xa9 \xc5\x82\xc3\xb3\x7f\n"
    "int main(void) { return 0; }\n";

// Every name a run may write to.
const std::vector<std::string> kOutputs = {"PRN",     "LPT2",   "testPRN", "testPRN2",
                                           "out.pcl", "oddPRN", "evenPRN"};

struct RunResult {
    int status;
    std::string output;
    std::string error;
    std::string console;
    std::vector<std::string> files;  // what each of kOutputs holds, "-" when it is not there
};

RunResult run(const std::vector<std::string>& words,
              const std::function<void(MemoryRunIo&)>& prepare = nullptr) {
    MemoryRunIo io;
    io.write_file("t.c", std::string(kText));
    if (prepare) prepare(io);
    std::vector<std::string> arguments = {std::string(kProgram)};
    arguments.insert(arguments.end(), words.begin(), words.end());
    RunResult result{
        run_job(arguments, io), io.output(), io.error(), io.recorded_console().shown, {}};
    for (const std::string& name : kOutputs) {
        result.files.push_back(io.exists(name) ? io.file(name).output : "-");
    }
    return result;
}

void expect_same_run(const std::vector<std::string>& long_words,
                     const std::vector<std::string>& slash_words) {
    const std::string trace = ::testing::PrintToString(long_words);
    std::vector<std::string> with_file = long_words;
    with_file.emplace_back("t.c");
    std::vector<std::string> slash_with_file = slash_words;
    slash_with_file.emplace_back("t.c");
    const RunResult by_long = run(with_file);
    const RunResult by_slash = run(slash_with_file);
    EXPECT_EQ(by_long.status, by_slash.status) << trace;
    EXPECT_EQ(by_long.output, by_slash.output) << trace;
    EXPECT_EQ(by_long.error, by_slash.error) << trace;
    EXPECT_EQ(by_long.console, by_slash.console) << trace;
    EXPECT_EQ(by_long.files, by_slash.files) << trace;
}

const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> kSameRuns = {
    {{"--landscape"}, {"/L"}},
    {{"--land"}, {"/L"}},  // a unique start of a name
    {{"--two-up", "--cpi=12"}, {"/M2", "/CPI12"}},
    {{"--two-up", "--one-up"}, {"/M2", "/M1"}},
    {{"--four-up", "--lan"}, {"/M4", "/L"}},
    {{"--cpi=10"}, {"/CPI10"}},
    {{"--cpi", "16"}, {"/CPI16"}},
    {{"--cpi=20", "--lpi=8"}, {"/CPI20", "/S"}},
    {{"--cpi=prop"}, {"/cpip"}},
    {{"--cpi", "Prop-Quality"}, {"/cpipq"}},
    {{"--cpi=prop-italic"}, {"/cpipi"}},
    {{"--cpi=test"}, {"/cpitest"}},
    {{"--cpi=12+16"}, {"/NO"}},
    {{"--paper=a4"}, {"/PA"}},
    {{"--paper", "legal"}, {"/PL"}},
    {{"--paper=a4", "--paper=letter"}, {}},
    {{"--pdf", "--pcl"}, {}},
    {{"--double-space", "--no-numbers"}, {"/D", "/N"}},
    {{"--greenbar"}, {"/GB"}},
    {{"--total-pages", "--no-numbers"}, {"/TOTAL", "/N"}},
    {{"--contents", "--four-up"}, {"/TOC", "/M4"}},
    {{"--greenbar", "--pdf"}, {"/GB", "/PDF"}},
    {{"--first-page=7", "--from-line=2", "--to-line", "3"}, {"/I7", "/H2", "/T3"}},
    {{"--comment=Pat \"Q\" Quillon"}, {"/C\"Pat \"Q\" Quillon\""}},
    {{"--comment", "COLOR"}, {"/CCOLOR"}},  // a comment, not the colour cartridge
    {{"--break=three"}, {"/Bthree"}},
    {{"--break="}, {"/B"}},
    {{"--tab-size=4"}, {"/E4"}},
    {{"--tab-size=0"}, {"/E0"}},
    {{"--encoding=8bit"}, {"/U0"}},
    {{"--encoding=utf8"}, {"/U1"}},
    {{"--encoding", "unicode"}, {"/U2"}},
    {{"--symbol-set=pc-8"}, {"/PC-8"}},
    {{"--symbol-set=United-Kingdom"}, {"/United Kindom"}},
    {{"--symbol-set", "latin2"}, {"/ISO 8859/2 Latin 2"}},
    {{"--controls"}, {"/X"}},
    {{"--highlight"}, {"/K"}},
    {{"--highlight=python"}, {"/K\"python\""}},
    {{"--bold"}, {"/DARK"}},
    {{"--color"}, {"/COLOR"}},
    {{"--reset"}, {"/R"}},
    {{"--duplex"}, {"/DUI"}},
    {{"--manual-duplex"}, {"/DU"}},
    {{"--output=out.pcl"}, {"/Oout.pcl"}},
    {{"-o", "out.pcl"}, {"/Oout.pcl"}},
    {{"-oout.pcl", "--manual-duplex"}, {"/Oout.pcl", "/DU"}},
    {{"--output", "-"}, {"/O-"}},
    {{"--to-file"}, {"/F"}},
    {{"--port=2"}, {"/W2"}},
    {{"--to-file", "--port", "2", "-o", "out.pcl"}, {"/F", "/W2", "/Oout.pcl"}},
    {{"/L", "--cpi=12", "/D", "--to-file"}, {"/L", "/CPI12", "/D", "/F"}},
    {{"--usage"}, {"/?"}},
};

TEST(LongOptions, EachGivesTheSameRunAsItsSlashWord) {
    for (const auto& [long_words, slash_words] : kSameRuns)
        expect_same_run(long_words, slash_words);
}

TEST(LongOptions, EveryOptionThatStandsForASlashWordIsInTheTableOfSameRuns) {
    for (const LongOption& option : long_options()) {
        if (option.group == OptionGroup::information && option.word.empty()) continue;
        const std::string name = "--" + std::string(option.name);
        bool found = false;
        for (const auto& pair : kSameRuns) {
            for (const std::string& word : pair.first) found = found || word.starts_with(name);
        }
        EXPECT_TRUE(found) << name;
    }
}

TEST(LongOptions, ARefusedWordEndsTheRunBeforeAnythingIsOpened) {
    const std::string hint = "Try 'jetlist --help' for more information.\n";
    const struct {
        std::vector<std::string> words;
        std::string error;
    } cases[] = {
        {{"--pfd", "t.c"}, "jetlist: unknown option '--pfd'\n"},
        {{"t.c", "-x"}, "jetlist: unknown option '-x'\n"},
        {{"-hx", "t.c"}, "jetlist: unknown option '-hx'\n"},
        {{"--=pdf", "t.c"}, "jetlist: unknown option '--'\n"},
        {{"--co", "t.c"},
         "jetlist: option '--co' is ambiguous; possibilities: '--color' '--contents' "
         "'--comment' '--controls'\n"},
        {{"t.c", "--output"}, "jetlist: option '--output' requires an argument\n"},
        {{"t.c", "-o"}, "jetlist: option '-o' requires an argument\n"},
        {{"--pdf=yes", "t.c"}, "jetlist: option '--pdf' doesn't allow an argument\n"},
        {{"--cpi=13", "t.c"},
         "jetlist: invalid argument '13' for '--cpi'\nValid arguments are: '10' '12' '16' '20' "
         "'prop' 'prop-quality' 'prop-italic' 'test' '12+16'\n"},
        {{"--paper", "b5", "t.c"},
         "jetlist: invalid argument 'b5' for '--paper'\n"
         "Valid arguments are: 'a4' 'legal' 'letter'\n"},
        {{"--from-line=0", "t.c"}, "jetlist: invalid argument '0' for '--from-line'\n"},
        {{"--to-line", "-3", "t.c"}, "jetlist: invalid argument '-3' for '--to-line'\n"},
        {{"--port=+2", "t.c"}, "jetlist: invalid argument '+2' for '--port'\n"},
        {{"--tab-size=301", "t.c"}, "jetlist: invalid argument '301' for '--tab-size'\n"},
        {{"--output=", "t.c"}, "jetlist: invalid argument '' for '--output'\n"},
        // The options are looked at whole before the first is applied.
        {{"--help", "--pfd"}, "jetlist: unknown option '--pfd'\n"},
    };
    for (const auto& c : cases) {
        const RunResult result =
            run(c.words, [](MemoryRunIo& io) { io.write_file("options.djp", "/F\n"); });
        const std::string trace = ::testing::PrintToString(c.words);
        EXPECT_EQ(result.status, kUsageError) << trace;
        EXPECT_EQ(result.error, crlf(c.error + hint)) << trace;
        EXPECT_EQ(result.output, "") << trace;
        EXPECT_EQ(result.console, "") << trace;
        for (const std::string& file : result.files) EXPECT_EQ(file, "-") << trace;
    }
}

TEST(LongOptions, OptionFilesTakeThemAndNameARefusedLine) {
    const RunResult taken = run({"t.c"}, [](MemoryRunIo& io) {
        io.write_file("options.djp",
                      "--landscape\n--output=out.pcl\n-only a remark\n--- a remark\na remark\n");
        io.write_file("charset.djp", "--symbol-set=pc-8\n");
    });
    const RunResult slash = run({"t.c"}, [](MemoryRunIo& io) {
        io.write_file("options.djp", "/L\n/Oout.pcl\n");
        io.write_file("charset.djp", "/PC-8\n");
    });
    EXPECT_EQ(taken.status, 0) << taken.error;
    EXPECT_EQ(taken.files, slash.files);
    EXPECT_NE(taken.files[4], "-");  // out.pcl

    const RunResult refused =
        run({"t.c"}, [](MemoryRunIo& io) { io.write_file("options.djp", "/L\n--output\n"); });
    EXPECT_EQ(refused.status, kUsageError);
    EXPECT_EQ(refused.error, crlf("jetlist: option '--output' requires an argument\n"
                                  "Try 'jetlist --help' for more information.\n"
                                  " (options.djp, line 2)\n"));
    EXPECT_EQ(refused.files[0], "-");  // PRN
}

TEST(LongOptions, DashWordsAfterTheEndOfOptionsAreFiles) {
    const RunResult dashed = run({"--to-file", "--", "-x.c", "--pdf"}, [](MemoryRunIo& io) {
        io.write_file("-x.c", std::string(kText));
        io.write_file("--pdf", std::string(kText));
    });
    EXPECT_EQ(dashed.status, 0) << dashed.error;
    EXPECT_NE(dashed.files[2].find("File: -x.c"), std::string::npos);
    EXPECT_NE(dashed.files[2].find("File: --pdf"), std::string::npos);
}

TEST(LongOptions, HelpAndVersionEndTheRunWithoutAKeyWait) {
    for (const std::string word : {"--help", "-h", "--he"}) {
        const RunResult result = run({"/L", word, "t.c"});
        EXPECT_EQ(result.status, 0) << word;
        EXPECT_EQ(result.output, crlf(help_text("jetlist"))) << word;
        EXPECT_EQ(result.console, "") << word;
        EXPECT_EQ(result.files[0], "-") << word;
    }
    const RunResult version = run({"--vers"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, crlf("jetlist version 1.05\n"));
}

TEST(Help, ShowsEveryOptionInBothFormsWithinEightyColumns) {
    const std::string help = help_text("jetlist");
    std::istringstream lines(help);
    std::string line;
    while (std::getline(lines, line)) EXPECT_LE(line.size(), kHelpWidth) << line;
    for (const LongOption& option : long_options()) {
        const std::string name = "--" + std::string(option.name);
        const std::size_t at = help.find("  " + std::string(option.slash_form) + " ");
        ASSERT_NE(at, std::string::npos) << name;
        EXPECT_NE(help.find(name, at), std::string::npos) << name;
        if (option.choices.size() < 2) continue;
        for (const OptionChoice& choice : option.choices) {
            EXPECT_NE(help.find(choice.value), std::string::npos) << choice.value;
        }
    }
    EXPECT_TRUE(help.starts_with("Usage: jetlist [OPTION]... [--] FILE...\n"));
    EXPECT_NE(help.find("-o, --output=FILE"), std::string::npos);
    EXPECT_NE(help.find("--highlight[=LANG]"), std::string::npos);
    EXPECT_NE(help.find("pc-8-danish (/PC-8 Danish)"), std::string::npos);
}

}  // namespace
}  // namespace jetlist
