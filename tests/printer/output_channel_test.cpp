/*
 * Checks what is derived from the option words of a job: the PCL set-up sequence, the name of the
 * destination, whether the job goes to standard output, and what the spooler is told. Each case
 * turns its words into JobSettings with settings_with and compares the result with a fixed value.
 * The parts of the set-up keep an order of their own, whatever the order of the words.
 */
#include "printer/output_channel.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/destination.h"
#include "support/expected_bytes.h"

namespace jetlist::printer {
namespace {

using testing::settings_with;

TEST(SetupSequence, RowsInOrderForRepresentativeWords) {
    // Orientation comes first, then symbol set, line spacing, pitch, paper and, at the end,
    // duplex; /R puts a reset, ESC E, before them all. Without a pitch word the pitch is 16.5. /S
    // gives 8 lines per inch, but 12 together with /CPI20. /DUI binds on the long edge, l1S, in
    // portrait and on the short edge, l2S, with /L.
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

TEST(SetupSequence, OutputFileIsAlwaysAFileOrStandardOutput) {
    // Of two destination words the later one wins: /W2 before /Oout.pcl gives the file, /O- before
    // /W2 gives LPT2. A file named like a printer gets "./" in front, which keeps it apart from
    // the device. A bare "-" is standard output, while "./-" is a file of that name.
    const struct {
        std::vector<std::string_view> words;
        std::string_view destination;
        bool on_standard_output;
    } cases[] = {
        {{"/Oout.pcl"}, "out.pcl", false},
        {{"/O/tmp/my job.pcl"}, "/tmp/my job.pcl", false},
        // A file named like a printer is still the file.
        {{"/OPRN"}, "./PRN", false},
        {{"/Olpt2"}, "./lpt2", false},
        {{"/O|lp"}, "|lp", false},
        {{"/O-"}, platform::kStandardOutputName, true},
        {{"/O./-"}, "./-", false},
        {{"/W2", "/Oout.pcl"}, "out.pcl", false},
        {{"/O-", "/W2"}, "LPT2", false},
        {{"/O-", "/F"}, "testPRN", false},
        // Manual duplex lists into testPRN first; both passes then go to the /O file.
        {{"/DU", "/O-"}, "testPRN", true},
    };
    for (const auto& c : cases) {
        const JobSettings settings = settings_with(c.words);
        EXPECT_EQ(destination_name(settings), c.destination) << ::testing::PrintToString(c.words);
        EXPECT_EQ(job_on_standard_output(settings), c.on_standard_output)
            << ::testing::PrintToString(c.words);
    }
}

TEST(SetupSequence, SpoolerTakesPclRawAndPdfConvertedOnTheSidesAsked) {
    using platform::SpoolerSides;
    // The first member of the expected job is true for raw PCL and false for PDF. A PDF carries no
    // PCL set-up to ask for duplex, so /DUI has to reach the spooler as sides: the long edge in
    // portrait, the short edge with /L or /M2. /DU leaves the sides to the queue, as the paper is
    // turned by hand.
    const struct {
        std::vector<std::string_view> words;
        platform::SpoolerJob expected;
    } cases[] = {
        {{}, {true, SpoolerSides::queue_default}},
        {{"/DUI", "/L"}, {true, SpoolerSides::queue_default}},  // the PCL set-up asks for it
        {{"/PDF"}, {false, SpoolerSides::queue_default}},
        {{"/PDF", "/L"}, {false, SpoolerSides::queue_default}},
        {{"/PDF", "/DU"}, {false, SpoolerSides::queue_default}},
        {{"/PDF", "/DUI"}, {false, SpoolerSides::long_edge}},
        {{"/PDF", "/DUI", "/L"}, {false, SpoolerSides::short_edge}},
        {{"/PDF", "/DUI", "/M2"}, {false, SpoolerSides::short_edge}},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(spooler_job(settings_with(c.words)) == c.expected)
            << ::testing::PrintToString(c.words);
    }
}

}  // namespace
}  // namespace jetlist::printer
