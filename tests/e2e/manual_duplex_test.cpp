// Manual duplex end to end: the job, the two work files and what the destination receives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/expected_bytes.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace jetlist {
namespace {

using testing::crlf;
using testing::header;

using testing::BinaryResult;
using testing::run_binary;
using testing::TempDir;

constexpr std::string_view kSetup = testing::kPortraitSetup;
const std::string kJobEnd = "\f" + std::string(testing::kPrinterReset);
const std::string kPrompts = crlf(testing::kReloadPrompts);
const std::string kEvenEnd =
    crlf("\f" + std::string(testing::kPrinterReset) + std::string(testing::kPjlEndOfJob));

// A file of count numbered lines, and its listing cut into pages of 57 lines (each page
// after a file's first opens with a form feed).
struct Source {
    std::string name;
    std::string text;
    std::vector<std::string> pages;
};

Source source(const std::string& name, int count, const std::string& mark = "") {
    Source s{name, "", {}};
    for (int i = 1; i <= count; ++i) {
        const std::string line = "text " + std::to_string(i) + (i == 2 ? mark : "") + "\n";
        s.text += line;
        if ((i - 1) % 57 == 0) {
            s.pages.push_back((i == 1 ? "" : "\f") + header(name, 1 + (i - 1) / 57));
        }
        s.pages.back() += testing::numbered(i, line);
    }
    if (count == 0) s.pages.push_back(header(name, 1));
    return s;
}

// Runs /DU /F over the files and checks every file it leaves: the job, the odd and even
// pages, and the destination, which gets the odd pages, a form feed, the set-up again, the
// even pages without their first form feed, and the end of the job.
void check_duplex(const std::vector<Source>& sources, const std::vector<std::string>& extra,
                  const std::vector<std::string>& physical_pages) {
    TempDir dir;
    std::vector<std::string> words = {"/DU", "/F"};
    words.insert(words.end(), extra.begin(), extra.end());
    std::string job(kSetup);
    std::string progress;
    for (const Source& s : sources) {
        dir.write(s.name, s.text);
        words.push_back(s.name);
        for (const std::string& page : s.pages) job += page;
        job += (&s == &sources.back()) ? std::string(kJobEnd) : "\f";
        progress += "\r\nNow printing file " + s.name;
    }
    const BinaryResult result = run_binary(dir.path(), words);
    ASSERT_EQ(result.status, 0) << result.standard_error;
    EXPECT_EQ(dir.read("testPRN"), crlf(job));

    std::string odd(kSetup), even;
    for (std::size_t i = 0; i < physical_pages.size(); ++i)
        (i % 2 == 0 ? odd : even) += physical_pages[i];
    EXPECT_EQ(dir.read("oddPRN"), crlf(odd));
    EXPECT_EQ(dir.read("evenPRN"), crlf(even));
    EXPECT_EQ(
        dir.read("testPRN2"),
        crlf(odd + "\f" + std::string(kSetup) + (even.empty() ? "" : even.substr(1))) + kEvenEnd);
    EXPECT_EQ(result.standard_output, progress + kPrompts);
    EXPECT_FALSE(dir.exists("prn.out"));
}

TEST(ManualDuplexEndToEnd, OnePageOneFullPageAndThreePages) {
    const Source one = source("one.txt", 3);
    check_duplex({one}, {}, {one.pages[0]});
    const Source full = source("full.txt", 57);
    check_duplex({full}, {}, {full.pages[0]});
    const Source three = source("three.txt", 115);
    check_duplex({three}, {}, three.pages);
}

TEST(ManualDuplexEndToEnd, ShortLastPagesOfSeveralFilesLandOnTheirOwnSides) {
    // Every file begins on a fresh sheet: its first page follows the form feed of the file
    // before it.
    const Source a = source("a.txt", 60);  // two pages, the second short
    const Source b = source("b.txt", 5);
    const Source c = source("c.txt", 58);
    std::vector<std::string> pages = {a.pages[0], a.pages[1], "\f" + b.pages[0], "\f" + c.pages[0],
                                      c.pages[1]};
    check_duplex({a, b, c}, {}, pages);
}

TEST(ManualDuplexEndToEnd, BreakTextAndFormFeedInsideALine) {
    // The break text ends page 1 after line 2; the page count of the listing restarts there.
    Source broken = source("b.txt", 4, " MARK");
    const std::string first = header("b.txt", 1) + "   1      text 1\n   2      text 2 MARK\n";
    const std::string second = "\f" + header("b.txt", 2) + "   3      text 3\n   4      text 4\n";
    broken.pages = {first + second};  // the job as the listing writes it
    check_duplex({broken}, {"/BMARK"}, {first, second});

    // A form feed inside a source line begins a new page with a header; the rest of the
    // line follows there as a continuation.
    Source feed{"f.txt", "one\ntwo\fthree\nfour\n", {}};
    const std::string page_one = header("f.txt", 1) + "   1      one\n   2      two\n";
    const std::string page_two =
        "\f" + header("f.txt", 2) + "   2+     three\n" + "   3      four\n";
    feed.pages = {page_one + page_two};
    check_duplex({feed}, {}, {page_one, page_two});
}

}  // namespace
}  // namespace jetlist
