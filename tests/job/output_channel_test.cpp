/*
 * Turns short lists of option words into job settings and checks what is derived from them: the
 * destination name, whether the job ends on standard output, and how the spooler is to take it.
 * The checks compare returned values only, and each case builds its own settings, so cases don't
 * depend on one another.
 */
#include "job/output_channel.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/destination.h"
#include "support/expected_bytes.h"

namespace jetlist {
namespace {

using testing::settings_with;

// /F and /DU both override the port number: /W3 with /F gives testPRN, though /W2 alone gives
// LPT2.
TEST(SetupSequence, DestinationChoice) {
    EXPECT_EQ(destination_name(settings_with({})), "PRN");
    EXPECT_EQ(destination_name(settings_with({"/W2"})), "LPT2");
    EXPECT_EQ(destination_name(settings_with({"/W3", "/F"})), "testPRN");
    EXPECT_EQ(destination_name(settings_with({"/W1", "/DU"})), "testPRN");
}

// Between /O and /W the later word wins: /W2 then /Oout.pcl gives out.pcl, while /O- then /W2
// gives LPT2 and leaves standard output.
TEST(SetupSequence, OutputFileIsAlwaysAFileOrStandardOutput) {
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
        // Checked apart from the name, which can't tell: /DU with /O- names testPRN yet still ends
        // on standard output.
        EXPECT_EQ(job_on_standard_output(settings), c.on_standard_output)
            << ::testing::PrintToString(c.words);
    }
}

// Only /PDF clears the first member. Sides then leave the queue's default only with /DUI: long
// edge alone, short edge once /L or /M2 joins it.
TEST(SetupSequence, SpoolerTakesPclRawAndPdfConvertedOnTheSidesAsked) {
    using platform::SpoolerSides;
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
}  // namespace jetlist
