#include "printer/output_channel.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/expected_bytes.h"

namespace jetlist::printer {
namespace {

using testing::settings_with;

TEST(SetupSequence, DestinationChoice) {
    EXPECT_EQ(destination_name(settings_with({})), "PRN");
    EXPECT_EQ(destination_name(settings_with({"/W2"})), "LPT2");
    EXPECT_EQ(destination_name(settings_with({"/W3", "/F"})), "testPRN");
    EXPECT_EQ(destination_name(settings_with({"/W1", "/DU"})), "testPRN");
}

}  // namespace
}  // namespace jetlist::printer
