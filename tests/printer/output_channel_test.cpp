#include "printer/output_channel.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/expected_bytes.h"

namespace jetlist::printer {
namespace {

using testing::settings_with;

TEST(SetupSequence, RowsInOrderForRepresentativeWords) {
    const struct {
        std::vector<std::string_view> words;
        std::string_view expected;
    } cases[] = {
        {{}, "\x1b&l0O\x1b(s16.5H"},
        {{"/L", "/PC-8"}, "\x1b&l1O\x1b(10U\x1b(s16.5H"},
        {{"/S", "/CPI20"}, "\x1b&l0O\x1b&l12D\x1b(s20H\x1b(s6V"},
        {{"/S"}, "\x1b&l0O\x1b&l8D\x1b(s16.5H"},
        {{"/CPI20"}, "\x1b&l0O\x1b(s20H"},
        {{"/CPI10"}, "\x1b&l0O\x1b(s10H"},
        {{"/CPI12"}, "\x1b&l0O\x1b(s12H"},
        {{"/CPI16"}, "\x1b&l0O\x1b(s16.5H"},
        {{"/NO"}, "\x1b&l0O\x1b(s12H\x1b(s16.5H"},
        // One pitch, one paper: the later word wins.
        {{"/CPI20", "/CPI12", "/CPI10", "/CPI16"}, "\x1b&l0O\x1b(s16.5H"},
        {{"/CPI12", "/cpip"}, "\x1b&l0O\x1b(s1P\x1b(s1Q"},
        {{"/cpipq", "/cpip"}, "\x1b&l0O\x1b(s1P\x1b(s2Q"},
        {{"/PA", "/PL"}, "\x1b&l0O\x1b(s16.5H\x1b&l3A"},
        {{"/cpipq"}, "\x1b&l0O\x1b(s1P\x1b(s2Q"},
        {{"/cpipi"}, "\x1b&l0O\x1b(s1P\x1b(s1Q\x1b(s1S"},
        {{"/cpitest"}, "\x1b&l0O"},
        {{"/R", "/DARK", "/COLOR", "/PL", "/PA", "/DUI"},
         "\x1b"
         "E\x1b&l0O\x1b(s16.5H\x1b(s3B\x1b*r-4U\x1b*v14S\x1b&l26A\x1b&l1S"},
        {{"/L", "/DUI"}, "\x1b&l1O\x1b(s16.5H\x1b&l2S"},
        {{"/Microsoft", "/S", "/cpip"}, "\x1b&l0O\x1b(6J\x1b&l8D\x1b(s1P\x1b(s1Q"},
    };
    for (const auto& c : cases) {
        const JobSettings settings = settings_with(c.words);
        EXPECT_EQ(setup_sequence(settings, page_geometry(settings)), c.expected)
            << ::testing::PrintToString(c.words);
    }
}

TEST(SetupSequence, DestinationChoice) {
    EXPECT_EQ(destination_name(settings_with({})), "PRN");
    EXPECT_EQ(destination_name(settings_with({"/W2"})), "LPT2");
    EXPECT_EQ(destination_name(settings_with({"/W3", "/F"})), "testPRN");
    EXPECT_EQ(destination_name(settings_with({"/W1", "/DU"})), "testPRN");
}

}  // namespace
}  // namespace jetlist::printer
