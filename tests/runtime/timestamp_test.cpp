/*
 * Checks the two texts made from a count of seconds since 1970: the header's form with the
 * weekday, and the ISO 8601 form with its zone. Both follow the local time zone of the process, so
 * each test sets TZ through an EnvironmentGuard and calls tzset before it converts.
 */
#include "runtime/timestamp.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "support/scoped_state.h"

namespace jetlist::runtime {
namespace {

TEST(HeaderTimestamp, DayWithItsZeroAndTheTimeInTwoDigits) {
    testing::EnvironmentGuard zone("TZ", "UTC");
    tzset();
    const struct {
        int64_t seconds;
        std::string_view text;
    } cases[] = {
        {883991223, "Mon Jan 05 09:07:03 1998"},  {0, "Thu Jan 01 00:00:00 1970"},
        {951782400, "Tue Feb 29 00:00:00 2000"},  {1798761599, "Thu Dec 31 23:59:59 2026"},
        {4102444800, "Fri Jan 01 00:00:00 2100"},  // past 2038
    };
    for (const auto& c : cases) EXPECT_EQ(header_timestamp(c.seconds), c.text) << c.seconds;
}

TEST(DocumentTimestamp, IsoDateAndTimeOfTheSameMomentWithItsZone) {
    {
        testing::EnvironmentGuard zone("TZ", "UTC");
        tzset();
        EXPECT_EQ(document_timestamp(883991223), "1998-01-05T09:07:03Z");
        EXPECT_EQ(document_timestamp(1798761599), "2026-12-31T23:59:59Z");
    }
    // The offset in a TZ rule counts westward, so its sign is the reverse of the printed one:
    // "EST+5" turns 09:07:03 UTC into 04:07:03-05:00, and "IST-5:30" turns it into 14:37:03+05:30.
    const struct {
        const char* zone;
        const char* date;
    } zones[] = {
        {"EST+5", "1998-01-05T04:07:03-05:00"},
        {"IST-5:30", "1998-01-05T14:37:03+05:30"},
    };
    for (const auto& c : zones) {
        testing::EnvironmentGuard zone("TZ", c.zone);
        tzset();
        EXPECT_EQ(document_timestamp(883991223), c.date) << c.zone;
    }
}

TEST(HeaderTimestamp, FollowsTheLocalTimeZone) {
    testing::EnvironmentGuard zone("TZ", "EST+5");  // a rule, so no time zone files are needed
    tzset();
    EXPECT_EQ(header_timestamp(883991223), "Mon Jan 05 04:07:03 1998");
}

}  // namespace
}  // namespace jetlist::runtime
