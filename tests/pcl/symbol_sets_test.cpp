/*
 * Checks the table that ties an option word to a printer escape and a charset name. A word leads
 * to its row, an escape leads to a charset, and the charset opens a Utf8Transcoder that turns
 * UTF-8 text into the set's bytes. The tests go over the whole table first and then follow these
 * steps for chosen rows.
 */
#include "pcl/symbol_sets.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "runtime/utf8_transcoder.h"

namespace jetlist::printer {
namespace {

TEST(SymbolSets, WordsAndEscapesAreUniqueAndEveryCharsetHoldsAsciiLetters) {
    std::set<std::string_view> words;
    std::set<std::string_view> escapes;
    for (const SymbolSet& row : symbol_sets) {
        // insert gives false for a value already present, so a duplicate fails here. Words and
        // escapes must both be unique because rows are looked up by either.
        EXPECT_TRUE(words.insert(row.option_word).second) << row.option_word;
        EXPECT_TRUE(escapes.insert(row.escape).second) << row.option_word;
        auto t = runtime::Utf8Transcoder::open(row.charset);
        ASSERT_TRUE(t) << row.charset;
        std::string out;
        // The sample keeps to characters the sets share. A national set may put a letter where
        // ASCII has a brace, as (1F does with é.
        t->convert("Listing 42: x = y;", out);
        EXPECT_EQ(out, "Listing 42: x = y;") << row.charset;
    }
}

TEST(SymbolSets, LooksUpByWholeWord) {
    struct Case {
        std::string_view word;
        std::optional<std::string_view> escape;
    } cases[] = {
        {"/PC-8", "\x1b(10U"},         {"/PC-8 Danish", "\x1b(11U"},
        {"/United Kindom", "\x1b(1E"}, {"/ISO 8859/2 Latin 5", "\x1b(5N"},
        {"/PC-8 ", std::nullopt},      {"/pc-8", std::nullopt},
        {"/PC", std::nullopt},         {"", std::nullopt},
    };
    for (const Case& c : cases) {
        // Only an exact match counts: a trailing space, lower case, a prefix and the empty word
        // each give null.
        const SymbolSet* row = symbol_set_for_word(c.word);
        EXPECT_EQ(row == nullptr ? std::nullopt : std::optional(row->escape), c.escape) << c.word;
    }
}

TEST(SymbolSets, LooksUpCharsetByEscape) {
    struct Case {
        std::string_view escape;
        std::optional<std::string_view> charset;
    } cases[] = {
        {"\x1b(10U", "CP437"},     {"\x1b(0N", "ISO-8859-1"},
        {"\x1b(0S", "ISO646-SE2"}, {"\x1b(1U", "ANSI_X3.4-1968"},
        {"\x1b(6J", "CP1252"},     {"\x1b(5N", "ISO-8859-9"},
        {"", std::nullopt},        {"\x1b(18N", std::nullopt},
        {"\x1b(10", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(charset_for_symbol_set(c.escape), c.charset) << c.escape.substr(1);
    }
    EXPECT_EQ(charset_for_symbol_set(kLatin1SymbolSetEscape), kLatin1Charset);
}

// A letter from the top half of the Latin 1 set comes out where each set keeps it.
TEST(SymbolSets, AccentedLetterLandsWhereTheSetHasIt) {
    struct Case {
        std::string_view escape;
        std::string expected;  // é, or e where the set has no é
    } cases[] = {
        {"\x1b(10U", "\x82"}, {"\x1b(8U", "\xC5"}, {"\x1b(0N", "\xE9"}, {"\x1b(1F", "{"},
        {"\x1b(0I", "]"},     {"\x1b(0S", "`"},    {"\x1b(0U", "e"},    {"\x1b(17U", "\x82"},
    };
    for (const Case& c : cases) {
        // Each escape here must be one the table holds, as the charset found is dereferenced at
        // once.
        auto t = runtime::Utf8Transcoder::open(*charset_for_symbol_set(c.escape));
        ASSERT_TRUE(t);
        std::string out;
        t->convert("\xC3\xA9", out);
        EXPECT_EQ(out, c.expected) << c.escape.substr(1);
    }
}

}  // namespace
}  // namespace jetlist::printer
