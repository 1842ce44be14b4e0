#include "listing/numbered_prefix.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/format.h"

namespace jetlist::printer {
namespace {

std::string formatted(int64_t line_number) {
    return runtime::format(kNumberedPrefixFormat, {line_number});
}

// The prefixes counted up from line to line are those formatted anew, across every change of
// width, whether a line's continuation was asked for or not, and after a jump.
TEST(NumberedPrefix, CountsUpAsFormattingWould) {
    for (const int every : {1, 3}) {
        NumberedPrefix prefix;
        int64_t line = 1;
        const auto check = [&] {
            SCOPED_TRACE(testing::Message()
                         << "line " << line << ", continuations every " << every);
            std::string continuation = formatted(line);
            continuation[continuation.find_last_not_of(' ') + 1] = kContinuationMark;
            EXPECT_EQ(prefix.first(), formatted(line));
            if (line % every == 0) {
                EXPECT_EQ(prefix.continuation(), continuation);
            }
        };
        for (; line <= 12000; ++line) {
            prefix.move_to(line);
            check();
        }
        for (line = 98; line <= 102; ++line) {
            prefix.move_to(line);
            check();
        }
    }
}

// The width changes where the number takes another column.
TEST(NumberedPrefix, SaysWhenItsWidthChanges) {
    NumberedPrefix prefix;
    EXPECT_TRUE(prefix.move_to(1));
    EXPECT_FALSE(prefix.move_to(1));
    EXPECT_FALSE(prefix.move_to(999));
    EXPECT_TRUE(prefix.move_to(1000));
    EXPECT_TRUE(prefix.move_to(12));
}

// Counting pages brings only the width along: it changes where the formatted prefix's does.
TEST(NumberedPrefix, WidthAloneFollowsTheFormattedWidth) {
    NumberedPrefix counted;
    NumberedPrefix formatted;
    for (const int64_t line : {1, 2, 999, 1000, 1001, 9999, 10000, 123456, 12, 99999999}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(counted.move_width_to(line), formatted.move_to(line));
        EXPECT_EQ(counted.width(), formatted.first().size());
    }
}

}  // namespace
}  // namespace jetlist::printer
