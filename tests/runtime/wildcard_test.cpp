/*
 * Checks the name matcher through a table of patterns, names and verdicts, and the separate
 * question of whether a word holds a wildcard at all. A pattern has to cover the whole name, "?"
 * takes exactly one character, and ASCII letters match in either case.
 */
#include "runtime/wildcard.h"

#include <gtest/gtest.h>

namespace jetlist::runtime {
namespace {

// The pattern with four stars ends in a "b" that its long name lacks, so each way of placing the
// stars fails. "@" and "`" differ by 0x20, just as "A" and "a" do, so folding on that bit alone
// would match them.
TEST(Wildcard, MatchesWholeNames) {
    struct Case {
        std::string_view pattern;
        std::string_view name;
        bool matches;
    } cases[] = {
        {"*.txt", "a.txt", true},
        {"*.txt", ".txt", true},  // "*" may stand for nothing
        {"*.txt", "a.txt.bak", false},
        {"*.txt", "a.tx", false},
        {"*.TXT", "notes.txt", true},
        {"*.txt", "NOTES.TXT", true},
        {"a?c", "abc", true},
        {"a?c", "ac", false},
        {"a?c", "abbc", false},
        {"?", "x", true},
        {"?", "", false},
        {"*", "", true},
        {"*", "anything at all", true},
        {"a*b*c", "aXbYbZc", true},
        {"a*b*c", "aXbYbZ", false},
        {"*ab", "aab", true},  // the run retries after a false start
        {"*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
        {"**x", "x", true},
        {"abc", "abc", true},
        {"abc", "abd", false},
        {"abc", "ab", false},
        {"[a]", "a", false},  // brackets are ordinary characters
        {"[a]", "[A]", true},
        {"\xc3\xa9*", "\xc3\x89x", false},  // only ASCII letters fold
        {"@", "`", false},                  // bytes next to the letters do not fold
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wildcard_match(c.pattern, c.name), c.matches)
            << "pattern \"" << c.pattern << "\", name \"" << c.name << "\"";
    }
}

TEST(Wildcard, TellsWildcardWords) {
    EXPECT_TRUE(has_wildcard("*.txt"));
    EXPECT_TRUE(has_wildcard("a?"));
    EXPECT_TRUE(has_wildcard("/?"));
    EXPECT_FALSE(has_wildcard("a.txt"));
    EXPECT_FALSE(has_wildcard(""));
}

}  // namespace
}  // namespace jetlist::runtime
