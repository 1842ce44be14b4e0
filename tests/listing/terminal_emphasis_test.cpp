#include "listing/terminal_emphasis.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/colour_checks.h"

namespace jetlist::printer {
namespace {

TEST(TerminalEmphasis, GraphicRenditionsTurnFacesAndColoursOnAndOff) {
    struct Case {
        std::vector<std::string> sequences;  // applied in turn from plain
        Emphasis expected;
    };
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
        {{"38;5;196"}, {false, false, false, 0xEE0000, true}},  // darkened for paper
        {{"38;5;244"}, {false, false, false, 0x767676, true}},
        {{"38;2;1;2;3"}, {false, false, false, 0x010203, true}},
        {{"1;38;2;1;2"}, bold},  // a direct colour cut short changes nothing
        {{"41;5;7"}, {}},        // backgrounds, blinking, reversing: nothing on paper
        {{"01;31"}, {true, false, false, 0xB00000, true}},
        // No part of a colour past 255 makes a colour.
        {{"31", "38;2;300;0;0"}, {false, false, false, 0xB00000, true}},
        {{"38;5;256"}, {}},
        // The colon forms, as terminals read them.
        {{"38:2::1:2:3"}, {false, false, false, 0x010203, true}},
        {{"38:2:1:2:3"}, {false, false, false, 0x010203, true}},
        {{"38:5:1;1"}, {true, false, false, 0xB00000, true}},
        {{"38:2::300:0:0"}, {}},
        {{"4:3"}, {false, false, true, kNoColour, false}},  // a curly underline, not italic
        {{"4", "4:0"}, {}},
        {{"58:2::255:0:0;3"}, {false, true, false, kNoColour, false}},
        // The parts of a background or underline colour are no faces.
        {{"48;5;1"}, {}},
        {{"48;2;3;3;4"}, {}},
        {{"58;5;3;1"}, bold},
    };
    for (const Case& c : cases) {
        Emphasis emphasis;
        for (const std::string& sequence : c.sequences) apply_graphic_rendition(sequence, emphasis);
        EXPECT_TRUE(emphasis == c.expected) << c.sequences.back();
    }
}

using testing::contrast_with_white;
using testing::hue;

// Every colour a terminal names reads on white paper in its own hue; one that reads already
// keeps its value.
TEST(TerminalEmphasis, EveryColourPrintsDarkEnoughForPaperInItsHue) {
    std::vector<std::string> sequences;
    for (int index = 0; index < 256; ++index) sequences.push_back("38;5;" + std::to_string(index));
    for (int i = 30; i <= 37; ++i) sequences.push_back(std::to_string(i));
    for (int i = 90; i <= 97; ++i) sequences.push_back(std::to_string(i));
    for (int red = 0; red < 256; red += 51) {
        for (int green = 0; green < 256; green += 17) {
            for (int blue = 0; blue < 256; blue += 85) {
                sequences.push_back("38;2;" + std::to_string(red) + ";" + std::to_string(green) +
                                    ";" + std::to_string(blue));
            }
        }
    }
    for (const std::string& sequence : sequences) {
        Emphasis emphasis;
        apply_graphic_rendition(sequence, emphasis);
        ASSERT_NE(emphasis.colour, kNoColour) << sequence;
        EXPECT_GE(contrast_with_white(emphasis.colour), 4.5) << sequence;
    }
    const struct {
        std::string sequence;
        uint32_t screen;  // the colour as a screen shows it
    } colours[] = {
        {"38;5;231", 0xFFFFFF}, {"38;2;248;248;242", 0xF8F8F2}, {"38;5;255", 0xEEEEEE},
        {"38;5;226", 0xFFFF00}, {"38;2;255;135;0", 0xFF8700},   {"38;5;51", 0x00FFFF},
        {"38;5;213", 0xFF87FF}, {"38;2;1;2;3", 0x010203},       {"38;2;0;0;170", 0x0000AA},
    };
    for (const auto& c : colours) {
        Emphasis emphasis;
        apply_graphic_rendition(c.sequence, emphasis);
        const double contrast = contrast_with_white(emphasis.colour);
        EXPECT_GE(contrast, 4.5) << c.sequence;
        if (contrast_with_white(c.screen) >= 4.5) {
            EXPECT_EQ(emphasis.colour, c.screen) << c.sequence;
            continue;
        }
        // No darker than it needs to be.
        EXPECT_LT(contrast, 4.8) << c.sequence;
        const std::optional<double> screen_hue = hue(c.screen);
        const std::optional<double> paper_hue = hue(emphasis.colour);
        ASSERT_EQ(screen_hue.has_value(), paper_hue.has_value()) << c.sequence;
        if (screen_hue) {
            EXPECT_NEAR(*paper_hue, *screen_hue, 2) << c.sequence;
        }
    }
}

}  // namespace
}  // namespace jetlist::printer
