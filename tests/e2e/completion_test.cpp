// The bash completion, sourced in bash (with bash-completion's helpers when they are
// installed) and asked as the shell asks it, on the built program.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace jetlist {
namespace {

using testing::BinaryResult;
using testing::TempDir;

constexpr const char* kCompletion = JETLIST_SOURCE_DIR "/completion/jetlist";
constexpr const char* kHelpers = "/usr/share/bash-completion/bash_completion";

// Defines ask: its first argument is the command line typed so far, the others the words
// bash makes of it ("=" is a word of its own); it prints the replies, one a line.
constexpr std::string_view kAsk = R"(
ask() {
    COMP_LINE=$1 COMP_POINT=${#1} COMP_WORDS=("${@:2}") COMP_CWORD=$(($# - 2)) COMPREPLY=()
    _jetlist jetlist
    printf '%s\n' "${COMPREPLY[@]}"
}
)";

struct Case {
    std::vector<std::string> words;  // as bash splits the line; the last is the one completed
    std::string replies;
};

const Case kCases[] = {
    {{"jetlist", "--pd"}, "--pdf\n"},
    {{"jetlist", "--fo"}, "--four-up\n"},
    {{"jetlist", "--out"}, "--output=\n"},
    {{"jetlist", "--high"}, "--highlight\n--highlight=\n"},
    {{"jetlist", "--paper", "=", ""}, "a4\nlegal\nletter\n"},
    {{"jetlist", "--cpi", "=", "prop-"}, "prop-quality\nprop-italic\n"},
    {{"jetlist", "--encoding", "u"}, "utf8\nunicode\n"},
    {{"jetlist", "--symbol-set", "=", "pc-8-"}, "pc-8-danish\npc-8-turkish\n"},
    {{"jetlist", "--highlight", "=", "Pytho"}, "Python\n"},
    {{"jetlist", "--highlight", "=", "GNU As"}, "GNU\\ Assembler\n"},
    {{"jetlist", "-o", "not"}, "notes.txt\n"},
    {{"jetlist", "--landscape", "no"}, "notes.txt\n"},
    {{"jetlist", "--from-line", ""}, "\n"},  // a number: nothing to offer
};

std::string command_line(const std::vector<std::string>& words) {
    std::string line;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const bool joined = words[i] == "=" || (i > 0 && words[i - 1] == "=");
        if (i > 0 && !joined) line += ' ';
        line += words[i];
    }
    return line;
}

std::string quoted(const std::string& word) {
    std::string text = "'";
    for (char c : word) text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return text + "'";
}

void check_completion(bool with_helpers) {
    TempDir dir;
    dir.write("notes.txt", "a note\n");
    std::string script = with_helpers ? std::string("source ") + kHelpers + "\n" : "";
    script += std::string("source ") + kCompletion + "\n" + std::string(kAsk);
    for (const Case& c : kCases) {
        script += "echo '>'; ask " + quoted(command_line(c.words));
        for (const std::string& word : c.words) script += " " + quoted(word);
        script += "\n";
    }
    const std::string directory = std::filesystem::path(testing::binary_path()).parent_path();
    const BinaryResult result =
        testing::run_program_copy(testing::find_program("bash"), dir.path(), {"-c", script},
                                  {{"PATH", directory + ":/usr/bin:/bin"}, {"HOME", dir.path()}});
    ASSERT_EQ(result.status, 0) << result.standard_error;
    std::string expected;
    for (const Case& c : kCases) expected += ">\n" + c.replies;
    EXPECT_EQ(result.standard_output, expected);
}

TEST(BashCompletion, CompletesOptionsValuesLanguagesAndFiles) {
    if (!std::filesystem::exists(kHelpers)) {
        GTEST_SKIP() << "bash-completion is not installed (Debian package bash-completion)";
    }
    check_completion(true);
}

TEST(BashCompletion, WorksWithoutTheHelpersToo) {
    check_completion(false);
}

}  // namespace
}  // namespace jetlist
