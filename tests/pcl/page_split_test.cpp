/*
 * Checks how split_pages deals the pages of a finished job out to two streams, the first, third
 * and so on to one and those between to the other. The table runs each job in large and in tiny
 * reads, since the result must not depend on where a read ends. The other tests take lines far
 * longer than a page is wide and a job whose reading fails.
 */
#include "pcl/page_split.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/expected_bytes.h"
#include "support/memory_channel.h"

namespace jetlist::printer {
namespace {

using testing::crlf;

// Stands before the first page, so it goes to the odd side alone; the even side starts with a form
// feed.
const std::string kSetup = "\x1b&l1O\x1b(s16.5H";
const std::string kEnd = "\033E";  // ESC "E"

struct SplitCase {
    const char* name;
    std::string job;  // as the listing leaves it in "testPRN", with LF for CR LF
    std::string odd;
    std::string even;
};

// A form feed travels with the page after it, and the last one is dropped with what follows it. In
// "form feeds one after another" the first opens an empty page 2 and goes to the even side, the
// second opens an empty page 3 and goes to the odd side, and the third goes with "h4" to the even
// side. Without a form feed nothing is dropped, and kEnd stays on the odd side.
const SplitCase kSplitCases[] = {
    {"one page", kSetup + "head\n\n1 a\n\f" + kEnd, kSetup + "head\n\n1 a\n", ""},
    {"exactly one full page", kSetup + "head\n\n1 a\n2 b\n3 c\n\f" + kEnd + "\x1b&l0S",
     kSetup + "head\n\n1 a\n2 b\n3 c\n", ""},
    {"three pages", kSetup + "h1\n\n1 a\n\fh2\n\n2 b\n\fh3\n\n3 c\n\f" + kEnd,
     kSetup + "h1\n\n1 a\n\fh3\n\n3 c\n", "\fh2\n\n2 b\n"},
    {"a short page in the middle",
     kSetup + "h1\n\n1 a\n2 b\n3 c\n\fh2\n\n4 BREAK\n\fh3\n\n5 d\n6 e\n7 f\n\fh4\n\n8 g\n\f" + kEnd,
     kSetup + "h1\n\n1 a\n2 b\n3 c\n\fh3\n\n5 d\n6 e\n7 f\n", "\fh2\n\n4 BREAK\n\fh4\n\n8 g\n"},
    {"a form feed inside a line", kSetup + "h1\n\n1 ab\fcd\n2 e\n\f" + kEnd, kSetup + "h1\n\n1 ab",
     "\fcd\n2 e\n"},
    {"form feeds one after another", kSetup + "h1\n\f\f\fh4\n\f" + kEnd, kSetup + "h1\n\f",
     "\f\fh4\n"},
    {"an empty job", "", "", ""},
    {"no form feed at all", kSetup + "head\n\n1 a\n" + kEnd, kSetup + "head\n\n1 a\n" + kEnd, ""},
};

TEST(SplitPages, SendsOddAndEvenPagesToTheirSides) {
    for (const SplitCase& c : kSplitCases) {
        // Whole, and in reads of 3 bytes so that pages and CR LF pairs cross the reads.
        for (std::size_t chunk : {std::string::npos, std::size_t{3}}) {
            std::shared_ptr<testing::MemoryFile> odd;
            std::shared_ptr<testing::MemoryFile> even;
            {
                runtime::TextStream job = testing::reading_stream(crlf(c.job), chunk);
                runtime::TextStream odd_stream = testing::writing_stream(odd);
                runtime::TextStream even_stream = testing::writing_stream(even);
                EXPECT_TRUE(split_pages(job, odd_stream, even_stream)) << c.name;
            }
            EXPECT_EQ(odd->output, crlf(c.odd)) << c.name << ", reads of " << chunk;
            EXPECT_EQ(even->output, crlf(c.even)) << c.name << ", reads of " << chunk;
        }
    }
}

TEST(SplitPages, KeepsLinesOfAnyLength) {
    const std::string long_line(200000, 'x');
    // Both pages hold the long line, so each side has to carry it whole.
    const std::string job = kSetup + "h1\n" + long_line + "\n\fh2\n" + long_line + "\n\f" + kEnd;
    std::shared_ptr<testing::MemoryFile> odd;
    std::shared_ptr<testing::MemoryFile> even;
    {
        runtime::TextStream job_stream = testing::reading_stream(crlf(job));
        runtime::TextStream odd_stream = testing::writing_stream(odd);
        runtime::TextStream even_stream = testing::writing_stream(even);
        EXPECT_TRUE(split_pages(job_stream, odd_stream, even_stream));
    }
    EXPECT_EQ(odd->output, crlf(kSetup + "h1\n" + long_line + "\n"));
    EXPECT_EQ(even->output, crlf("\fh2\n" + long_line + "\n"));
}

TEST(SplitPages, ReportsAFailedRead) {
    std::shared_ptr<testing::MemoryFile> job_file;
    std::shared_ptr<testing::MemoryFile> odd_file;
    std::shared_ptr<testing::MemoryFile> even_file;
    runtime::TextStream job = testing::reading_stream("h1\r\n\fh2\r\n", 4, &job_file);
    // The 9 bytes arrive in reads of up to 4, and then comes an error in place of the end. Taken
    // for an end, it would let a job cut short pass as complete.
    job_file->fail_at_end = true;
    runtime::TextStream odd = testing::writing_stream(odd_file);
    runtime::TextStream even = testing::writing_stream(even_file);
    const platform::Outcome split = split_pages(job, odd, even);
    // An assertion, because error() may be asked only of an outcome that failed.
    ASSERT_FALSE(split);
    // The action tells a failed read of the job from a failed write to either side.
    EXPECT_EQ(split.error().action, platform::Action::read);
}

}  // namespace
}  // namespace jetlist::printer
