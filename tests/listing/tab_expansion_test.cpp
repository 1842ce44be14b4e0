#include "listing/tab_expansion.h"

#include <gtest/gtest.h>

#include <string>

namespace jetlist::printer {
namespace {

TEST(TabExpansion, BlanksUpToTheNextStop) {
    struct Case {
        std::string piece;
        std::size_t column;
        std::size_t tab_stop;
        ColumnUnit unit;
        std::string expected;
        std::size_t end_column;
    } cases[] = {
        {"\tx", 0, 8, ColumnUnit::byte, "        x", 9},
        {"ab\tc", 0, 8, ColumnUnit::byte, "ab      c", 9},
        {"1234567\tx", 0, 8, ColumnUnit::byte, "1234567 x", 9},
        {"12345678\tx", 0, 8, ColumnUnit::byte, "12345678        x", 17},
        {"\t\tx", 0, 4, ColumnUnit::byte, "        x", 9},
        {"a\tb\tc", 0, 4, ColumnUnit::byte, "a   b   c", 9},
        {"\tx", 3, 8, ColumnUnit::byte, "     x", 9},  // a later piece of a cut line
        {"\tx", 8, 8, ColumnUnit::byte, "        x", 17},
        {"\t", 0, 1, ColumnUnit::byte, " ", 1},
        // A run of TABs: the first goes to the next stop, each other a whole stop on.
        {"ab\t\t\tc", 0, 4, ColumnUnit::byte, "ab          c", 13},
        {"\t\t", 5, 8, ColumnUnit::byte, std::string(11, ' '), 16},
        {"\xC3\xA9\t\t", 0, 4, ColumnUnit::character, "\xC3\xA9       ", 8},
        {"no tabs", 5, 8, ColumnUnit::byte, "no tabs", 12},
        {"", 5, 8, ColumnUnit::byte, "", 5},
        // In an 8-bit set every byte is a column, é in Latin 1 as well.
        {"\xE9\tx", 0, 8, ColumnUnit::byte, "\xE9       x", 9},
        // As UTF-8, a character is a column whatever its bytes.
        {"caf\xC3\xA9\tx", 0, 8, ColumnUnit::character, "caf\xC3\xA9    x", 9},
        {"\xE2\x80\x9C\xE2\x80\x9D\tx", 0, 4, ColumnUnit::character, "\xE2\x80\x9C\xE2\x80\x9D  x",
         5},
        {"caf\xC3\xA9\tx", 0, 8, ColumnUnit::byte, "caf\xC3\xA9   x", 9},
        // Stop distance 0: tabs stay and take one column each.
        {"a\tb\t", 0, 0, ColumnUnit::byte, "a\tb\t", 4},
        {"\xC3\xA9\t", 2, 0, ColumnUnit::character, "\xC3\xA9\t", 4},
    };
    for (const Case& c : cases) {
        std::string out = "<";
        const std::size_t end = expand_tabs(c.piece, c.column, {c.tab_stop, c.unit}, out);
        EXPECT_EQ(out, "<" + c.expected) << c.piece << " from " << c.column;
        EXPECT_EQ(end, c.end_column) << c.piece << " from " << c.column;
    }
}

// A line cut into pieces anywhere expands the same as the whole line.
TEST(TabExpansion, PiecesContinueTheColumnOfTheLine) {
    const std::string line = "\tint x;\t\t// caf\xC3\xA9\tend\t";
    for (ColumnUnit unit : {ColumnUnit::byte, ColumnUnit::character}) {
        std::string whole;
        const std::size_t whole_end = expand_tabs(line, 0, {8, unit}, whole);
        // Both ends are included, so either piece may be empty. One cut falls between the two
        // bytes of é, whose halves must still count as one column together when the unit is the
        // character.
        for (std::size_t cut = 0; cut <= line.size(); ++cut) {
            std::string pieces;
            std::size_t column = expand_tabs(line.substr(0, cut), 0, {8, unit}, pieces);
            // The second piece starts at the column the first one returned; from 0 its TABs would
            // run to the wrong stops.
            column = expand_tabs(line.substr(cut), column, {8, unit}, pieces);
            EXPECT_EQ(pieces, whole) << cut;
            EXPECT_EQ(column, whole_end) << cut;
        }
    }
}

TEST(TabExpansion, TakeColumnsCutsAtTheWidth) {
    struct Case {
        std::string text;
        std::size_t width;
        ColumnUnit unit;
        // The length of the prefix taken, which can differ from the columns it fills: "café" at
        // width 4 is 5 bytes as characters. The columns can also stay below the width, as when two
        // wide characters meet a width of 3 and only the first is taken, 3 bytes in 2 cells.
        std::size_t bytes;
        std::size_t columns;
    } cases[] = {
        {"abcdef", 4, ColumnUnit::byte, 4, 4},
        {"abc", 4, ColumnUnit::byte, 3, 3},
        {"abcd", 4, ColumnUnit::byte, 4, 4},
        {"", 4, ColumnUnit::byte, 0, 0},
        {"abcdef", 0, ColumnUnit::byte, 0, 0},
        {"caf\xC3\xA9\xC3\xA9", 4, ColumnUnit::byte, 4, 4},
        {"caf\xC3\xA9!", 4, ColumnUnit::character, 5, 4},
        {"caf\xC3\xA9", 4, ColumnUnit::character, 5, 4},
        {"cafe\xC3\xA9", 4, ColumnUnit::character, 4, 4},
        {"\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC", 2, ColumnUnit::character, 6, 2},
        {"\xF0\x9F\x98\x80x", 1, ColumnUnit::character, 4, 1},
        {"ab", 5, ColumnUnit::character, 2, 2},
        {"\xE2\x82", 1, ColumnUnit::character, 2, 1},  // a stray lead keeps its tail
        {"abcdefghijklmnopqrstuvwxyz", 20, ColumnUnit::character, 20, 20},
        {"abcdefghijklmnop\xC3\xA9qrstuvwxyz", 17, ColumnUnit::character, 18, 17},
        {"abcdefghijklmnop\xC3\xA9qrstuvwxyz", 16, ColumnUnit::character, 16, 16},
        // Cells: a wide character fills two and is never split over a cut; a mark goes with
        // the character before it; a stray byte fills one.
        {"a\xE4\xB8\xAD"
         "b",
         3, ColumnUnit::cell, 4, 3},
        {"a\xE4\xB8\xAD"
         "b",
         2, ColumnUnit::cell, 1, 1},
        {"\xE4\xB8\xAD\xE6\x96\x87", 3, ColumnUnit::cell, 3, 2},
        {"e\xCC\x81x", 1, ColumnUnit::cell, 3, 1},
        {"\xCE\xBB\xD0\xAF!", 2, ColumnUnit::cell, 4, 2},
        {"\xFF"
         "ab",
         2, ColumnUnit::cell, 2, 2},
    };
    for (const Case& c : cases) {
        const ColumnSpan span = take_columns(c.text, c.width, c.unit);
        EXPECT_EQ(span.bytes, c.bytes) << c.text << " width " << c.width;
        EXPECT_EQ(span.columns, c.columns) << c.text << " width " << c.width;
    }
}

// Cutting a long line into widths never splits a character and loses nothing.
TEST(TabExpansion, CellsCountWideCharactersTwiceAndMarksNotAtAll) {
    // One cell for "a", two for each wide character and one for "!" make 6. In the next line the
    // mark adds nothing to its "e", and the euro sign is one cell.
    EXPECT_EQ(count_columns("a\xE4\xB8\xAD\xE6\x96\x87!", ColumnUnit::cell), 6U);
    EXPECT_EQ(count_columns("e\xCC\x81\xE2\x82\xAC", ColumnUnit::cell), 2U);
    // TAB stops count cells too.
    std::string out;
    // The wide character ends at column 2, so the TAB adds two blanks up to 4 and "x" ends at 5.
    EXPECT_EQ(expand_tabs("\xE4\xB8\xAD\tx", 0, {4, ColumnUnit::cell}, out), 5U);
    EXPECT_EQ(out, "\xE4\xB8\xAD  x");
}

TEST(TabExpansion, TakeColumnsPiecesRebuildTheLine) {
    std::string line;
    const std::string samples[] = {"a", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
                                   "bcdefghij"};
    // Steps of 3 modulo 5 reach all five samples in the order 0, 3, 1, 4, 2, so characters of one
    // to four bytes lie mixed along the line. The 60 rounds of 13 characters make 780, several
    // pieces even at width 152.
    for (int i = 0; i < 300; ++i) line += samples[(i * 3) % 5];
    for (std::size_t width : {1u, 7u, 8u, 80u, 152u}) {
        std::string_view rest = line;
        std::string rebuilt;
        while (!rest.empty()) {
            const ColumnSpan span = take_columns(rest, width, ColumnUnit::character);
            // Has to stop the test: a span of no bytes would leave the rest as it is and the loop
            // would never end.
            ASSERT_GT(span.bytes, 0u);
            const std::string_view piece = rest.substr(0, span.bytes);
            EXPECT_EQ(count_columns(piece, ColumnUnit::character), span.columns);
            rest.remove_prefix(span.bytes);
            // Only the last piece may be narrower than the width. After an earlier one, the next
            // byte must not have the form 10xxxxxx, which in UTF-8 continues a character.
            if (!rest.empty()) {
                EXPECT_EQ(span.columns, width);
                EXPECT_NE(static_cast<unsigned char>(rest[0]) & 0xC0, 0x80);
            }
            rebuilt += piece;
        }
        EXPECT_EQ(rebuilt, line) << width;
    }
}

}  // namespace
}  // namespace jetlist::printer
