// The pages of a listing counted before it prints (/TOTAL) are the pages it prints, and the
// lines that print as they were read print as the whole pipeline would print them.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "listing/listing.h"
#include "support/expected_bytes.h"
#include "support/memory_listing.h"
#include "support/pdf_tools.h"
#include "support/temp_dir.h"

namespace jetlist::printer {
namespace {

using testing::ListingRun;

constexpr std::string_view kPath = "count.txt";

// A file of mostly plain lines (printable ASCII, empty ones, ones that fill the width or
// several widths, TABs, the break word) with now and then a line that is not: a letter
// beyond ASCII, a control byte, a form feed, a wide character. No colon, so that only the
// headers hold "Page:".
std::string mixed_file(std::mt19937& random, int width, int lines) {
    std::uniform_int_distribution<int> letter(' ', '~');
    std::uniform_int_distribution<int> kind(0, 19);
    const std::vector<std::string> others = {
        "caf\xc3\xa9", "\x01", "\f", "x\fy\f\f", "\xe4\xb8\xad\xe6\x96\x87", "\x1b[1mbold\x1b[0m"};
    std::string text;
    for (int i = 0; i < lines; ++i) {
        int length = static_cast<int>(random() % 70);
        switch (kind(random)) {
            case 0:
                length = 0;
                break;
            case 1:
                length = width;
                break;
            case 2:
                length = width + 1;
                break;
            case 3:
                length = static_cast<int>(random() % (4 * width + 3));
                break;
            default:
                break;
        }
        std::string line;
        while (length-- > 0) {
            const int c = letter(random);
            line += c == ':' ? '.' : static_cast<char>(c);
        }
        const int extra = kind(random);
        if (extra == 0) line.insert(random() % (line.size() + 1), "\t");
        if (extra == 1) line.insert(random() % (line.size() + 1), "BREAK");
        if (extra == 2) line.insert(random() % (line.size() + 1), others[random() % others.size()]);
        text += line;
        if (i + 1 < lines || random() % 2 == 0) text += '\n';
    }
    return text;
}

std::size_t headers_in(const std::string& printed) {
    std::size_t count = 0;
    for (std::size_t at = printed.find("Page:"); at != std::string::npos;
         at = printed.find("Page:", at + 1)) {
        ++count;
    }
    return count;
}

// The settings the rounds go through: spacing, breaks, ranges, numbers, halves, TABs and the
// encodings all move lines and pages.
const std::vector<std::vector<std::string_view>> kWordLists = {
    {},
    {"/D"},
    {"/N"},
    {"/BBREAK"},
    {"/H5", "/T300"},
    {"/M2"},
    {"/E4"},
    {"/E0"},
    {"/U1"},
    {"/U0"},
    {"/I0"},
    {"/X"},
    {"/L", "/CPI10"},
    {"/D", "/BBREAK", "/M2"},
    {"/S", "/CPI20"},
};

ListingRun run_of(const std::vector<std::string_view>& words) {
    const JobSettings settings = testing::settings_with(words);
    return {settings, page_geometry(settings), kPath};
}

TEST(PageCount, IsThePagesTheListingPrints) {
    std::mt19937 random(20270104);
    for (std::size_t round = 0; round < 3 * kWordLists.size(); ++round) {
        const std::vector<std::string_view>& words = kWordLists[round % kWordLists.size()];
        const ListingRun run = run_of(words);
        // The second time round, the pages that share a sheet have line numbers past 9999,
        // whose prefixes take a column from their pieces.
        const bool long_file = round / kWordLists.size() == 1 && pages_share_sheet(run.settings);
        const int lines = long_file ? 10100 : static_cast<int>(random() % 400);
        const std::string file = mixed_file(random, run.geometry.chars_per_line, lines);
        SCOPED_TRACE("round " + std::to_string(round) + ", words " +
                     ::testing::PrintToString(words));
        const int64_t counted = testing::count_in_memory(run, file);
        EXPECT_EQ(static_cast<std::size_t>(counted),
                  headers_in(testing::list_in_memory(run, file).printer));
        if (HasFailure()) break;
    }
}

// A document's pages, wide characters taking two columns, counted as the document has them.
TEST(PageCount, IsThePagesOfTheDocument) {
    if (!testing::pdf_tools_installed()) GTEST_SKIP() << "poppler-utils is not installed";
    std::mt19937 random(5);
    testing::TempDir dir;
    for (const std::vector<std::string_view>& words :
         std::vector<std::vector<std::string_view>>{{"/PDF"}, {"/PDF", "/M2", "/D"}}) {
        const ListingRun run = run_of(words);
        const std::string file = mixed_file(random, run.geometry.chars_per_line, 600);
        dir.write("listing.pdf", testing::list_in_memory(run, file).printer);
        std::size_t headers = 0;
        for (const testing::PdfPage& page : testing::read_pdf(dir.file("listing.pdf"))) {
            for (const testing::PdfWord& word : page.words) {
                if (word.text.starts_with("Page:")) ++headers;
            }
        }
        EXPECT_EQ(static_cast<std::size_t>(testing::count_in_memory(run, file)), headers)
            << ::testing::PrintToString(words);
    }
}

// Emphasis that finds nothing to stress leaves the bytes as they are, and it takes every line
// through the whole pipeline: lines that print as read print as the pipeline prints them.
TEST(PlainLines, PrintAsThePipelinePrintsThem) {
    std::mt19937 random(7);
    for (std::size_t round = 0; round < kWordLists.size(); ++round) {
        const std::vector<std::string_view>& words = kWordLists[round];
        ListingRun plain = run_of(words);
        ListingRun emphasised = plain;
        emphasised.settings.emphasis = true;
        // The text's terminal sequences would turn into emphasis: none here.
        std::string file = mixed_file(random, plain.geometry.chars_per_line, 300);
        for (std::size_t at = file.find('\x1b'); at != std::string::npos; at = file.find('\x1b'))
            file[at] = '~';
        SCOPED_TRACE(::testing::PrintToString(words));
        EXPECT_TRUE(testing::list_in_memory(plain, file).printer ==
                    testing::list_in_memory(emphasised, file).printer);
    }
}

// Every header shows the count beside the page number, the comment's first page too, each
// half of a two-up sheet its own.
TEST(PageCount, StandsInEveryHeader) {
    ListingRun run = run_of({"/Cnote"});
    run.geometry.lines_per_page = 4;
    run.total_pages = 2;
    const std::string stamp(testing::kFixedStamp);
    EXPECT_EQ(testing::list_in_memory(run, "one\ntwo\nthree\n").printer,
              testing::crlf("        File: count.txt  " + stamp + "   note  Page:001 of 002\n\n" +
                            testing::numbered(1, "one\n") + testing::numbered(2, "two\n") +
                            "\f        File: count.txt  " + stamp + "  Page:002 of 002\n\n" +
                            testing::numbered(3, "three\n") + "\f"));
}

}  // namespace
}  // namespace jetlist::printer
