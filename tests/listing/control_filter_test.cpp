#include "listing/control_filter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jetlist::printer {
namespace {

// Every byte kind at every place of a text longer than two blocks of the scan, so a byte in a
// block, at a block's edge and in the tail after the last block is found alike.
TEST(ScanText, FindsEachKindOfByteWhereverItStands) {
    const struct {
        char byte;
        TextScan expected;
    } kinds[] = {
        {'\t', {true, false, false}},   {'\f', {false, true, false}},
        {'\x1b', {false, true, false}}, {'\0', {false, true, false}},
        {'\x7f', {false, true, false}}, {'\x1f', {false, true, false}},
        {'\x80', {false, false, true}}, {'\xff', {false, false, true}},
        {' ', {false, false, false}},   {'~', {false, false, false}},
    };
    for (const auto& kind : kinds) {
        for (std::size_t length : {1U, 15U, 16U, 17U, 40U}) {
            for (std::size_t at = 0; at < length; ++at) {
                std::string text(length, 'x');
                text[at] = kind.byte;
                SCOPED_TRACE(testing::Message()
                             << "byte " << int(static_cast<unsigned char>(kind.byte)) << " at "
                             << at << " of " << length);
                const TextScan scan = scan_text(text);
                EXPECT_EQ(scan.tab, kind.expected.tab);
                EXPECT_EQ(scan.control, kind.expected.control);
                EXPECT_EQ(scan.non_ascii, kind.expected.non_ascii);
            }
        }
    }
    const TextScan empty = scan_text("");
    EXPECT_FALSE(empty.tab || empty.control || empty.non_ascii);
}

// A text with bytes of two kinds shows both, in one block or apart: a byte from 80 on hides
// no control byte, a TAB none either.
TEST(ScanText, FindsTwoKindsOfByteTogether) {
    const struct {
        char first;
        char second;
        TextScan expected;
    } pairs[] = {
        {'\xc3', '\x1b', {false, true, true}},  {'\xff', '\x7f', {false, true, true}},
        {'\x80', '\t', {true, false, true}},    {'\t', '\f', {true, true, false}},
        {'\xe9', '\xa9', {false, false, true}},
    };
    for (const auto& pair : pairs) {
        for (std::size_t apart : {1U, 5U, 16U, 30U}) {
            std::string text(40, 'x');
            text[3] = pair.first;
            text[3 + apart] = pair.second;
            SCOPED_TRACE(testing::Message()
                         << "bytes " << int(static_cast<unsigned char>(pair.first)) << " and "
                         << int(static_cast<unsigned char>(pair.second)) << ", " << apart
                         << " apart");
            const TextScan scan = scan_text(text);
            EXPECT_EQ(scan.tab, pair.expected.tab);
            EXPECT_EQ(scan.control, pair.expected.control);
            EXPECT_EQ(scan.non_ascii, pair.expected.non_ascii);
        }
    }
}

std::string filtered(std::initializer_list<std::string> pieces) {
    ControlFilter filter;
    std::string out;
    for (const std::string& piece : pieces) filter.filter(piece, out);
    filter.finish_line(out);
    return out;
}

TEST(ControlFilter, ShowsCommandsAndDropsTerminalSequences) {
    const struct {
        std::initializer_list<std::string> pieces;
        std::string shown;
    } cases[] = {
        {{"plain\ttext\f"}, "plain\ttext\f"},
        {{"\x1b"
          "E reset"},
         "^[E reset"},
        {{"a\x0e"
          "b\x7f"
          "c",
          std::string("\0d", 2)},
         "a^Nb^?c^@d"},
        {{"\x1b%-12345X@PJL"}, "^[%-12345X@PJL"},
        {{"\x1b[1;31mred\x1b[0m plain"}, "red plain"},
        {{"\x1b[38;5;196", "mred"}, "red"},  // a sequence across two pieces
        {{"\x1b", "[2Kgone"}, "gone"},
        {{"\x1b[12"}, "^[[12"},  // never completed within its line
        {{"\x1b[1\x1b[0m"}, "^[[1"},
        {{"\x1b\x1b[m"}, "^["},
        {{"\x1b[?25l"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(filtered(c.pieces), c.shown);
    }
}

// The "select graphic rendition" sequences a line hands over: only those a terminal reads as
// faces and colours; the rest are dropped all the same.
TEST(ControlFilter, HandsOverOnlyTheGraphicRenditionsATerminalReads) {
    const struct {
        std::string line;
        std::vector<std::string> handed_over;
    } cases[] = {
        {"a\x1b[1;31mb\x1b[mc", {"1;31", ""}},
        {"\x1b[38:2::255:0:0mx\x1b[4:3my", {"38:2::255:0:0", "4:3"}},
        {"\x1b[>4;2mkeys\x1b[>4m", {}},  // xterm's key modes
        {"\x1b[?4m\x1b[=1m\x1b[<1m\x1b[1>m", {}},
        {"\x1b[1 m\x1b[2Kx", {}},  // an intermediate byte; another final byte
    };
    for (const auto& c : cases) {
        ControlFilter filter;
        filter.note_graphic_renditions();
        std::string out;
        filter.filter(c.line, out);
        filter.finish_line(out);
        std::vector<std::string> handed_over;
        for (const ControlFilter::GraphicRendition& each : filter.take_graphic_renditions()) {
            handed_over.push_back(each.parameters);
        }
        EXPECT_EQ(handed_over, c.handed_over) << c.line;
        EXPECT_EQ(out.find('\x1b'), std::string::npos) << c.line;
    }
}

TEST(ControlFilter, AnOverlongSequenceShowsInsteadOfBeingHeld) {
    const std::string parameters(kLongestTerminalSequence + 10, '1');
    EXPECT_EQ(filtered({"\x1b[" + parameters + "m"}), "^[[" + parameters + "m");
}

}  // namespace
}  // namespace jetlist::printer
