/*
 * Checks how wildcard words on a command line turn into file names. The ExpandWords tests run
 * inside a temporary directory that the fixture fills and makes current, so a relative pattern
 * such as "*.txt" meets known files. Matches come in the directory's own order, which differs
 * between file systems, so in_directory_order builds the expected lists from a listing of the same
 * directory. The last test covers expand_arguments, which puts the program's path in front of the
 * words.
 */
#include "runtime/arguments.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "platform/directory.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"

namespace jetlist::runtime {
namespace {

using Words = std::vector<std::string>;

// A current directory with files of both letter cases, a directory and a dot file that
// match "*.txt" too, and a subdirectory "sub".
class ExpandWords : public ::testing::Test {
  protected:
    ExpandWords() : guard_(dir_.path()) {
        for (const char* name : {"a.txt", "B.TXT", "c.TxT", "notes.doc", ".dot.txt", "x"}) {
            dir_.write(name, "text");
        }
        std::filesystem::create_directory(dir_.file("folder.txt"));
        std::filesystem::create_directory(dir_.file("sub"));
        for (const char* name : {"sub/one.txt", "sub/TWO.TXT", "sub/three.doc"}) {
            dir_.write(name, "text");
        }
    }

    // The names in the order the directory keeps them, each behind the prefix.
    Words in_directory_order(const std::string& directory, const std::set<std::string>& names,
                             const std::string& prefix) const {
        Words ordered;
        const auto entries = platform::list_directory(dir_.file(directory));
        if (!entries) return ordered;
        for (const platform::DirectoryEntry& entry : *entries) {
            if (names.count(entry.name)) ordered.push_back(prefix + entry.name);
        }
        // Each name asked for must be in the directory; without this check a misspelt name would
        // only shorten the expected list.
        EXPECT_EQ(ordered.size(), names.size());
        return ordered;
    }

    // Declared before guard_ because members are constructed in this order: the guard needs the
    // directory's path, and it is destroyed first, while the directory is still there.
    testing::TempDir dir_;
    testing::CurrentDirectoryGuard guard_;
};

TEST_F(ExpandWords, MatchesOrdinaryFilesInDirectoryOrderWithoutRegardToCase) {
    EXPECT_EQ(expand_words({"*.txt"}), in_directory_order(".", {"a.txt", "B.TXT", "c.TxT"}, ""));
    // The case of the pattern is ignored as well as that of the files, so "?.TXT" finds a.txt.
    EXPECT_EQ(expand_words({"?.TXT"}), in_directory_order(".", {"a.txt", "B.TXT", "c.TxT"}, ""));
    EXPECT_EQ(expand_words({"*"}),
              in_directory_order(".", {"a.txt", "B.TXT", "c.TxT", "notes.doc", "x"}, ""));
}

TEST_F(ExpandWords, KeepsTheDirectoryPartAsTyped) {
    EXPECT_EQ(expand_words({"sub/*.TXT"}),
              in_directory_order("sub", {"one.txt", "TWO.TXT"}, "sub/"));
    EXPECT_EQ(expand_words({"sub\\*.TXT"}),
              in_directory_order("sub", {"one.txt", "TWO.TXT"}, "sub\\"));
    EXPECT_EQ(expand_words({"./sub/t*"}),
              in_directory_order("sub", {"TWO.TXT", "three.doc"}, "./sub/"));
    // An absolute path starts with '/', as an option does, so it is expanded only behind the "--"
    // word, which itself stays in the result.
    const std::string absolute = dir_.path() + "/sub/*.doc";
    EXPECT_EQ(expand_words({kEndOfOptions.data(), absolute}),
              (Words{"--", dir_.path() + "/sub/three.doc"}));
}

TEST_F(ExpandWords, LeavesWordsThatMatchNothingOrCannotBeSearched) {
    const Words unchanged[] = {
        {"*.pdf"},       // nothing matches
        {"fold*"},       // only a directory matches
        {".dot*"},       // only a dot file matches
        {"s*/one.txt"},  // a wildcard in the directory part
        {"none/*.txt"},  // no such directory
        {"a.txt"},       // no wildcard at all
        {""},
    };
    for (const Words& words : unchanged) EXPECT_EQ(expand_words(words), words) << words[0];
}

TEST_F(ExpandWords, NeverExpandsOptionWords) {
    // The absolute word would match the file "x" if it were expanded.
    const Words words = {"/?", "/C*x", "/L", dir_.path() + "/?"};
    EXPECT_EQ(expand_words(words), words);
}

TEST_F(ExpandWords, KeepsOrderAndExpandsEveryWordAfterEndOfOptions) {
    const Words txt = in_directory_order(".", {"a.txt", "B.TXT", "c.TxT"}, "");
    Words expected = {"/L"};
    expected.insert(expected.end(), txt.begin(), txt.end());
    expected.insert(expected.end(), {"--", "plain"});
    expected.insert(expected.end(), txt.begin(), txt.end());
    expected.insert(expected.end(), {"sub/three.doc", "--", "/nowhere/*.txt", "/?"});
    EXPECT_EQ(expand_words({"/L", "*.txt", "--", "plain", "*.txt", "sub/*.doc", "--",
                            "/nowhere/*.txt", "/?"}),
              expected);
}

TEST(ExpandArguments, PutsProgramPathFirst) {
    const char* argv[] = {"jetlist", "/L", "a.txt"};
    std::vector<platform::Failure> unlisted;
    const Words arguments = expand_arguments(3, argv, unlisted);
    ASSERT_EQ(arguments.size(), 3u);
    // The program is given as the bare word "jetlist", yet the first result has to be an absolute
    // path.
    EXPECT_TRUE(std::filesystem::path(arguments[0]).is_absolute()) << arguments[0];
    EXPECT_EQ(Words(arguments.begin() + 1, arguments.end()), (Words{"/L", "a.txt"}));
    const char* bare[] = {"jetlist"};
    EXPECT_EQ(expand_arguments(1, bare, unlisted).size(), 1u);
}

}  // namespace
}  // namespace jetlist::runtime
