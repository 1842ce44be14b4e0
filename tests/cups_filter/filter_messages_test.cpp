/*
 * Checks how a run's console text becomes log lines: each line that holds text gets its level's
 * prefix and ends in one newline, while bells, carriage returns, surrounding blanks and empty
 * lines vanish, so text of blanks alone gives nothing.
 */
#include "cups_filter/filter_messages.h"

#include <gtest/gtest.h>

namespace jetlist::cups_filter {
namespace {

TEST(FilterMessages, TheRunsMessagesBecomeTheSchedulersLines) {
    const struct {
        MessageLevel level;
        const char* messages;
        const char* lines;
    } cases[] = {
        {MessageLevel::info, "", ""},
        {MessageLevel::info, "\r\nNow printing file a.c", "INFO: Now printing file a.c\n"},
        {MessageLevel::error, "\a\n a.c was not found ! \a\n (a.c: No such file)\n",
         "ERROR: a.c was not found !\nERROR: (a.c: No such file)\n"},
        {MessageLevel::info, "\n\n \a \r\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.messages);
        EXPECT_EQ(scheduler_lines(c.level, c.messages), c.lines);
    }
}

}  // namespace
}  // namespace jetlist::cups_filter
