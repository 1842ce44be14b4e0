#include "listing/source_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/memory_channel.h"

namespace jetlist::printer {
namespace {

// The pieces of a source text taken in a fixed room, each as "text|end" with the line
// number it belongs to.
std::vector<std::string> pieces(const std::string& source, std::size_t room, FileText text) {
    runtime::TextStream stream = testing::reading_stream(source);
    JobSettings settings;
    settings.tab_distance = 4;
    SourceText reader(stream, settings, text, nullptr);
    std::vector<std::string> out;
    std::size_t filled = 0;
    while (reader.ready()) {
        const TextPiece piece = reader.take(room - filled, filled == 0);
        static const char* const kEnds[] = {"more", "cut", "ff", "end"};
        out.push_back(std::to_string(reader.line_number()) + ":" + std::string(piece.text) + "|" +
                      kEnds[static_cast<int>(piece.end)]);
        filled = piece.end == TextEnd::more ? filled + piece.columns : 0;
    }
    return out;
}

FileText bytes() {
    return {TextEncoding::eight_bit, nullptr, ColumnUnit::byte};
}

TEST(SourceText, PiecesEndAtTheRoomAFormFeedOrTheLineEnd) {
    using V = std::vector<std::string>;
    // A line that fills the room exactly is not cut; one a column longer is.
    EXPECT_EQ(pieces("abcd\nabcde\n", 4, bytes()), (V{"1:abcd|end", "2:abcd|cut", "2:e|end"}));
    // Form feeds end pieces within the line; an empty line and a last line without its end.
    EXPECT_EQ(pieces("ab\fc\f\n\nxy", 4, bytes()),
              (V{"1:ab|ff", "1:c|ff", "1:|end", "2:|end", "3:xy|more", "3:|end"}));
    // TAB stops count from the start of the source line, across cuts and form feeds.
    EXPECT_EQ(pieces("a\tb\fc\td\n", 8, bytes()), (V{"1:a   b|ff", "1:c  d|end"}));
    // A long line is read in pieces: the text read so far ends a piece, and a room that its
    // end filled is cut only when more text comes.
    const std::string read(4096, 'x');
    EXPECT_EQ(pieces(read + "y\n", 4096, bytes()), (V{"1:" + read + "|more", "1:|cut", "1:y|end"}));
    EXPECT_EQ(pieces(read + "\n", 4096, bytes()), (V{"1:" + read + "|more", "1:|end"}));
}

TEST(SourceText, AWideCharacterGoesToTheNextLineWhenItsRoomIsOneCell) {
    using V = std::vector<std::string>;
    EXPECT_EQ(pieces("ab\xE4\xB8\xAD\n", 3, {TextEncoding::utf8, nullptr, ColumnUnit::cell}),
              (V{"1:ab|cut", "1:\xE4\xB8\xAD|end"}));
    // A room of one cell still takes the character whole on an empty line.
    EXPECT_EQ(pieces("\xE4\xB8\xAD"
                     "a\n",
                     1, {TextEncoding::utf8, nullptr, ColumnUnit::cell}),
              (V{"1:\xE4\xB8\xAD|cut", "1:a|end"}));
}

// The pieces of a source text in a fixed room, with or without emphasis (and no highlighter),
// each as "text|end|bold".
std::vector<std::string> pieces_with(const std::string& source, bool emphasis) {
    runtime::TextStream stream = testing::reading_stream(source);
    JobSettings settings;
    settings.emphasis = emphasis;
    FileText text = bytes();
    SourceText reader(stream, settings, text, nullptr);
    std::vector<std::string> out;
    std::size_t filled = 0;
    while (reader.ready()) {
        const TextPiece piece = reader.take(6 - filled, filled == 0);
        out.push_back(std::string(piece.text) + "|" + std::to_string(static_cast<int>(piece.end)) +
                      "|" + std::to_string(piece.emphasis.bold));
        filled = piece.end == TextEnd::more ? filled + piece.columns : 0;
    }
    return out;
}

// Emphasis only adds runs: text without terminal sequences comes in the same pieces either
// way, its TABs, form feeds, caret forms and long lines included.
TEST(SourceText, EmphasisedTextWithoutSequencesIsCutAsPlainText) {
    const std::string source =
        "a\tb\x01"
        "cd\fe\x1b\x1b\n\n" +
        std::string(5000, 'x') + "\tz\n\f\f\nq";
    const std::vector<std::string> plain = pieces_with(source, false);
    EXPECT_EQ(pieces_with(source, true), plain);
    EXPECT_GT(plain.size(), 800U);
    // A sequence makes a run of its own, in bold, and the cut goes on where it went.
    const std::vector<std::string> bold = pieces_with("abc\x1b[1mdefgh\n", true);
    EXPECT_EQ(bold, (std::vector<std::string>{"abc|0|0", "def|1|1", "gh|3|1"}));
}

}  // namespace
}  // namespace jetlist::printer
