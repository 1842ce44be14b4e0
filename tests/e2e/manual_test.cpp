// The manual page and the example option file, checked against the built program: the page
// must format cleanly and name every option word the usage screen shows, every symbol set
// and the program's version; every option line of the example must be a word the program
// takes.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>

#include "job/output_channel.h"
#include "pcl/pcl_writer.h"
#include "pcl/symbol_sets.h"
#include "support/expected_bytes.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace jetlist {
namespace {

using testing::BinaryResult;
using testing::find_program;
using testing::run_program_copy;
using testing::TempDir;

const std::string kManual = std::string(JETLIST_SOURCE_DIR) + "/doc/jetlist.1";
const std::string kExampleOptions = std::string(JETLIST_SOURCE_DIR) + "/doc/options.djp";
const std::map<std::string, std::string> kToolEnvironment = {
    {"PATH", "/usr/local/bin:/usr/bin:/bin"},
    {"LANG", "C.UTF-8"},
    {"MANWIDTH", "80"},
};

// The manual as plain ASCII text, without hyphenation and with long lines, so that every
// word stays whole; empty when groff is not installed.
std::string plain_manual() {
    const std::string groff = find_program("groff");
    if (groff.empty()) return "";
    TempDir dir;
    const BinaryResult result = run_program_copy(
        groff, dir.path(), {"-man", "-Tascii", "-P-cbou", "-rHY=0", "-rLL=200n", kManual},
        kToolEnvironment);
    return result.status == 0 ? result.standard_output : "";
}

// The option words in a text: a slash, a letter or "?", then letters and digits.
std::set<std::string> option_words(const std::string& text) {
    // Slash words and long options.
    static const std::regex word("/[A-Za-z?][A-Za-z0-9]*|--[a-z][a-z0-9-]*");
    std::set<std::string> words;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), word);
         it != std::sregex_iterator(); ++it) {
        words.insert(it->str());
    }
    return words;
}

TEST(ManualPage, FormatsWithoutAWarning) {
    const std::string groff = find_program("groff");
    if (groff.empty()) GTEST_SKIP() << "groff is not installed (Debian package groff-base)";
    TempDir dir;
    const BinaryResult result =
        run_program_copy(groff, dir.path(), {"-ww", "-z", "-man", kManual}, kToolEnvironment);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.standard_error, "");
}

TEST(ManualPage, ManShowsIt) {
    const std::string man = find_program("man");
    if (man.empty()) GTEST_SKIP() << "man is not installed (Debian package man-db)";
    TempDir dir;
    const BinaryResult result =
        run_program_copy(man, dir.path(), {"-l", kManual}, kToolEnvironment);
    EXPECT_EQ(result.status, 0) << result.standard_error;
    EXPECT_NE(result.standard_output.find("JETLIST(1)"), std::string::npos);
    EXPECT_NE(result.standard_output.find("jetlist /L -- /var/log/syslog"), std::string::npos);
}

TEST(ManualPage, NamesEveryOptionWordOfTheUsageScreenAndEverySymbolSet) {
    const std::string manual = plain_manual();
    if (manual.empty()) GTEST_SKIP() << "groff is not installed (Debian package groff-base)";
    TempDir dir;
    const BinaryResult usage = testing::run_binary(dir.path(), {"--help"});
    ASSERT_EQ(usage.status, 0);
    const std::set<std::string> usage_words = option_words(usage.standard_output);
    ASSERT_FALSE(usage_words.empty());
    const std::set<std::string> manual_words = option_words(manual);
    for (const std::string& word : usage_words) EXPECT_TRUE(manual_words.contains(word)) << word;
    for (const printer::SymbolSet& row : printer::symbol_sets) {
        EXPECT_NE(manual.find(row.option_word), std::string::npos) << row.option_word;
        EXPECT_NE(manual.find(row.long_name), std::string::npos) << row.long_name;
    }
}

TEST(ManualPage, ShowsTheProgramsVersion) {
    TempDir dir;
    const std::string reply = testing::run_binary(dir.path(), {"--version"}).standard_output;
    const std::string prefix = "jetlist version ";
    ASSERT_TRUE(reply.starts_with(prefix)) << reply;
    const std::string version = reply.substr(prefix.size(), reply.find('\r') - prefix.size());
    // The title line carries the version as its fourth field: .TH JETLIST 1 date "jetlist V"
    const std::string manual = testing::read_file(kManual);
    const std::size_t title = manual.find("\n.TH ");
    ASSERT_NE(title, std::string::npos);
    const std::string title_line = manual.substr(title + 1, manual.find('\n', title + 1) - title);
    EXPECT_NE(title_line.find("\"jetlist " + version + "\""), std::string::npos) << title_line;
}

TEST(ExampleOptionFile, ARunWithItTakesEveryOptionLineAndNothingElse) {
    const std::string example = testing::read_file(kExampleOptions);
    std::istringstream lines(example);
    std::vector<std::string> option_lines;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with('/')) option_lines.push_back(line);
    }
    ASSERT_FALSE(option_lines.empty());
    const std::vector<std::string_view> words(option_lines.begin(), option_lines.end());

    TempDir dir;
    dir.write("options.djp", example);
    dir.write("a.txt", "text\n");
    const BinaryResult result = testing::run_binary(dir.path(), {"/F", "a.txt"});
    EXPECT_EQ(result.status, 0) << result.standard_error;
    // The remark lines, those that begin with a blank included, leave the set-up alone.
    const JobSettings settings = testing::settings_with(words);
    const std::string setup = printer::setup_sequence(settings, printer::page_geometry(settings));
    EXPECT_TRUE(dir.read("testPRN").starts_with(setup + "        File:"));
}

}  // namespace
}  // namespace jetlist
