#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "listing/listing.h"
#include "listing/numbered_prefix.h"
#include "support/expected_bytes.h"
#include "support/memory_listing.h"

namespace jetlist::printer {
namespace {

// The printed lines of each page of a one-up PCL listing, its header's included: the lines
// between its form feeds.
std::vector<int> lines_per_page(std::string_view printed) {
    std::vector<int> pages{0};
    for (const char byte : printed) {
        if (byte == '\n') ++pages.back();
        if (byte == '\f') pages.push_back(0);
    }
    pages.pop_back();  // after the last form feed
    return pages;
}

std::string short_lines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += "l" + std::to_string(i) + "\n";
    return text;
}

// Pages of five printed lines: a header and three body lines, a page begun by a break text
// one line fewer, a form feed's page as many as a full one, double spacing's empty lines and
// a cut line's pieces counted like any line.
TEST(PageLoop, EachPageHoldsItsLinesAndNoMore) {
    struct Case {
        std::vector<std::string_view> words;
        std::string source;
        std::vector<int> pages;
    };
    const std::vector<Case> cases = {
        {{}, short_lines(7), {5, 5, 3}},       {{}, "", {2}},
        {{"/Bl2"}, short_lines(7), {4, 4, 5}}, {{"/Bl2", "/D"}, short_lines(4), {5, 4, 4}},
        {{"/D"}, short_lines(3), {5, 4}},      {{}, "a\nb\fc\nd\ne\nf\n", {4, 5, 3}},
        {{}, "a\n\f\f\fb\n", {3, 3}},          {{}, std::string(9, 'x') + "\ny\n", {5, 3}},
    };
    for (const Case& c : cases) {
        const JobSettings settings = testing::settings_with(c.words);
        const testing::ListedBytes listed =
            testing::list_in_memory({settings, {4, 5, 4 + kPrefixColumns}}, c.source);
        EXPECT_EQ(lines_per_page(listed.printer), c.pages) << c.source;
    }
}

// A page that a break text begins, counted on after a form feed of the text: the form feed's
// page is a full page again.
TEST(PageLoop, AFormFeedAfterABreakBeginsAFullPage) {
    const JobSettings settings = testing::settings_with({"/Bb"});
    const testing::ListedBytes listed =
        testing::list_in_memory({settings, {115, 5, 125}}, "b\nc\fd\ne\nf\ng\n");
    EXPECT_EQ(listed.printer,
              testing::crlf(testing::header("demo.txt", 1) + testing::numbered(1, "b\n") + "\f" +
                            testing::header("demo.txt", 2) + testing::numbered(2, "c\n") + "\f" +
                            testing::header("demo.txt", 3) + "   2+     d\n" +
                            testing::numbered(3, "e\n") + testing::numbered(4, "f\n") + "\f" +
                            testing::header("demo.txt", 4) + testing::numbered(5, "g\n") + "\f"));
}

}  // namespace
}  // namespace jetlist::printer
