/*
 * Applies the parameters of graphic rendition sequences, the part between ESC [ and m, to an
 * Emphasis that starts plain, and compares the state after the last one.
 */
#include "printer/terminal_emphasis.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jetlist::printer {
namespace {

TEST(TerminalEmphasis, GraphicRenditionsTurnFacesAndColoursOnAndOff) {
    struct Case {
        std::vector<std::string> sequences;  // applied in turn from plain
        Emphasis expected;
    };
    // The members are bold, italic, underline, the colour, and whether a sequence has set one.
    // Indexed colours are worked out: 196 is 16 + 5 * 36, full red in the colour cube, so
    // 0xFF0000; 244 is grey step 12, 8 + 12 * 10 = 128, so 0x808080.
    const Emphasis bold{true, false, false, kNoColour, false};
    const std::vector<Case> cases = {
        {{"1"}, bold},
        {{"1", "22"}, {}},
        {{"3;4"}, {false, true, true, kNoColour, false}},
        {{"3;4", "23"}, {false, false, true, kNoColour, false}},
        {{"1;3;4", ""}, {}},  // no parameter is 0
        {{"1;3;4", "0"}, {}},
        {{"31"}, {false, false, false, 0xB00000, true}},
        {{"92"}, {false, false, false, 0x007000, true}},
        {{"31", "39"}, {}},
        {{"38;5;196"}, {false, false, false, 0xFF0000, true}},
        {{"38;5;244"}, {false, false, false, 0x808080, true}},
        {{"38;2;1;2;3"}, {false, false, false, 0x010203, true}},
        {{"1;38;2;1;2"}, bold},  // a direct colour cut short changes nothing
        {{"41;5;7"}, {}},        // backgrounds, blinking, reversing: nothing on paper
        {{"01;31"}, {true, false, false, 0xB00000, true}},
    };
    for (const Case& c : cases) {
        Emphasis emphasis;
        for (const std::string& sequence : c.sequences) apply_graphic_rendition(sequence, emphasis);
        EXPECT_TRUE(emphasis == c.expected) << c.sequences.back();
    }
}

}  // namespace
}  // namespace jetlist::printer
