/*
 * Checks the bytes that the two passes of a duplex job send to the printer. run_pass puts a page
 * file in memory, runs the odd or the even pass over it and returns whether the pass succeeded
 * together with what was printed. The odd pages bring their set-up along in the file, while the
 * even pass writes a set-up and an end of its own around its pages.
 */
#include "pcl/duplex_passes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/expected_bytes.h"
#include "support/memory_channel.h"

namespace jetlist::printer {
namespace {

using testing::crlf;
using testing::settings_with;

// One pass over a page file as the split leaves it (LF for CR LF); what reached the printer.
struct Pass {
    bool read;
    std::string printed;
};

Pass run_pass(const std::string& pages, const std::vector<std::string_view>& words, bool even,
              bool fail_reads = false) {
    std::shared_ptr<testing::MemoryFile> printed;
    std::shared_ptr<testing::MemoryFile> file;
    bool read = false;
    {
        runtime::TextStream page_file = testing::reading_stream(crlf(pages), 1 << 20, &file);
        // Set once the stream is open and before the pass runs, so the failure meets the pass
        // itself.
        file->fail_reads = fail_reads;
        runtime::TextStream printer = testing::writing_stream(printed);
        const JobSettings settings = settings_with(words);
        read =
            even
                ? write_even_pass(page_file, printer, settings, page_geometry(settings)).has_value()
                : write_odd_pass(page_file, printer).has_value();
    }
    // Both streams are gone by now, so nothing can be added to the output after it is copied.
    return {read, printed->output};
}

TEST(DuplexPasses, TheOddPassEjectsItsLastPage) {
    const std::string odd = std::string(testing::kPortraitSetup) + "h1\n\n1 a\n\fh3\n\n3 c\n";
    // The page file ends without a form feed, so the pass adds one to push the last sheet out. It
    // does so for an empty file too.
    EXPECT_EQ(run_pass(odd, {}, false).printed, crlf(odd + "\f"));
    EXPECT_EQ(run_pass("", {}, false).printed, "\f");
}

TEST(DuplexPasses, TheEvenPassIsAJobOfItsOwnFromTheFirstSheet) {
    // The form feed ejects the last even page and must come before the reset. The one that opens
    // the page file is not printed, or the job would begin with a blank page.
    const std::string end = std::string("\f") + std::string(testing::kPrinterReset) +
                            std::string(testing::kPjlEndOfJob);
    const struct {
        std::vector<std::string_view> words;
        std::string pages;
        std::string printed;
    } cases[] = {
        {{},
         "\fh2\n\n2 b\n\fh4\n\n4 d\n",
         std::string(testing::kPortraitSetup) + "h2\n\n2 b\n\fh4\n\n4 d\n" + end},
        // A one-page job has no even pages, and still its frame.
        {{}, "", std::string(testing::kPortraitSetup) + end},
        // Two-up, the set-up's margin keeps the left half; the pages hold their own moves.
        {{"/M2", "/CPI12"}, "\fh3\n\n3 c\n", "\x1b&l1O\x1b(s12H\x1b&a56Mh3\n\n3 c\n" + end},
    };
    for (const auto& c : cases) {
        const Pass pass = run_pass(c.pages, c.words, true);
        EXPECT_TRUE(pass.read);
        EXPECT_EQ(pass.printed, crlf(c.printed)) << "case " << (&c - cases);
    }
}

TEST(DuplexPasses, APageFileThatCannotBeReadFailsThePass) {
    EXPECT_FALSE(run_pass("\fh2\n", {}, false, true).read);
    EXPECT_FALSE(run_pass("\fh2\n", {}, true, true).read);
}

}  // namespace
}  // namespace jetlist::printer
