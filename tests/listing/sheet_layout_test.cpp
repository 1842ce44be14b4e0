/*
 * Checks where each page goes on a shared sheet and how its header is shortened to the width it
 * gets there. The layout remembers its place between calls, so page turns are compared in the
 * order they are asked for, and the end of a file brings it back to the first place. The header
 * checks keep no state: each set of fields and width gives one line.
 */
#include "listing/sheet_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "job/output_channel.h"
#include "listing/listing.h"
#include "listing/page_geometry.h"
#include "runtime/format.h"
#include "support/expected_bytes.h"

namespace jetlist::printer {
namespace {

using testing::settings_with;

// These are 24 characters; with the two blanks before them, giving up the timestamp frees 26
// columns.
constexpr std::string_view kStamp = "Thu Jan 01 00:00:00 1970";

// The set-up of a job with the words, on the pages they ask for.
TEST(SheetLayout, PagesAlternateBetweenHalvesAndFilesEndTheirSheet) {
    // One page to a sheet takes both widths from the geometry's third number, 174; the divided
    // sheets below work from the first.
    SheetLayout one_up(PagesPerSheet::one, {152, 44, 174});
    EXPECT_EQ(one_up.header_width(), 174U);
    EXPECT_EQ(one_up.line_width(), 174U);
    // A turn tells whether the sheet ends, then the place of the page just finished, then that of
    // the next; both places stay empty for one-up pages.
    const PageTurn new_sheet{true, {}, {}};
    EXPECT_EQ(one_up.next_page(), new_sheet);
    EXPECT_EQ(one_up.end_of_file(), new_sheet);

    SheetLayout two_up(PagesPerSheet::two, {69, 44, 174});
    EXPECT_EQ(two_up.header_width(), 79U);
    EXPECT_EQ(two_up.line_width(), 80U);
    const PagePlace left{0, 0, 79};
    // The right half starts two columns past the line width, 80 + 2 = 82, and its header ends 79
    // columns on, at 161.
    const PagePlace right{82, 0, 161};
    // Each call moves the layout on, so the order matters: a file that ends on the left half ends
    // the sheet with the right half unused.
    EXPECT_EQ(two_up.end_of_file(), (PageTurn{true, left, left}));
    EXPECT_EQ(two_up.next_page(), (PageTurn{false, left, right}));
    EXPECT_EQ(two_up.next_page(), (PageTurn{true, right, left}));
    EXPECT_EQ(two_up.next_page(), (PageTurn{false, left, right}));
    EXPECT_EQ(two_up.end_of_file(), (PageTurn{true, right, left}));
    EXPECT_EQ(two_up.end_of_file(), (PageTurn{true, left, left}));
}

TEST(SheetLayout, QuartersGoLeftToRightThenTopToBottomAndAFileEndsItsSheetInAnyQuarter) {
    // The default quarter: 51 characters on 29 lines; the bottom quarters begin on row 30.
    const PageGeometry quarter{51, 29, 132};
    const PagePlace top_left{0, 0, 61};
    // The sums are those of the halves: 62 + 2 = 64 for the start, 64 + 61 = 125 for the end.
    const PagePlace top_right{64, 0, 125};
    const PagePlace bottom_left{0, 30, 61};
    const PagePlace bottom_right{64, 30, 125};
    SheetLayout sheet(PagesPerSheet::four, quarter);
    EXPECT_EQ(sheet.header_width(), 61U);
    EXPECT_EQ(sheet.line_width(), 62U);
    EXPECT_EQ(first_page_place(PagesPerSheet::four, quarter), top_left);
    const std::vector<PageTurn> sheet_of_pages = {{false, top_left, top_right},
                                                  {false, top_right, bottom_left},
                                                  {false, bottom_left, bottom_right},
                                                  {true, bottom_right, top_left}};
    for (int sheets = 0; sheets < 2; ++sheets) {
        for (const PageTurn& turn : sheet_of_pages) EXPECT_EQ(sheet.next_page(), turn);
    }
    // A file's last page ends its sheet wherever it stands, and the next file begins at the
    // top left.
    const std::vector<PagePlace> places = {top_left, top_right, bottom_left, bottom_right};
    for (std::size_t pages = 1; pages <= places.size(); ++pages) {
        // With pages at 3, two turns reach the bottom left, where the file then ends. Each round
        // relies on the one before having returned to the top left.
        for (std::size_t turn = 1; turn < pages; ++turn) sheet.next_page();
        EXPECT_EQ(sheet.end_of_file(), (PageTurn{true, places[pages - 1], top_left})) << pages;
    }
}

// Strips the two line ends and holds the header to its width in bytes, whatever text a row
// expects.
std::string line_of(const HeaderFields& fields, std::size_t width) {
    std::string header = fitted_header(fields, width);
    EXPECT_TRUE(header.ends_with("\n\n"));
    header.resize(header.size() - 2);
    EXPECT_LE(header.size(), width) << header;
    return header;
}

TEST(SheetLayout, HeadersThatFitAreTheOneUpHeaders) {
    const HeaderFields plain{"a.txt", kStamp, std::nullopt, 7};
    EXPECT_EQ(fitted_header(plain, 79),
              "        File: a.txt  Thu Jan 01 00:00:00 1970  Page:007\n\n");
    const HeaderFields commented{"a.txt", kStamp, "note", 1000};
    EXPECT_EQ(fitted_header(commented, 79),
              "        File: a.txt  Thu Jan 01 00:00:00 1970   note  Page:1000\n\n");
    // An empty comment is not a missing one: its three blanks stay, so five stand before the page
    // field.
    const HeaderFields empty_comment{"a.txt", kStamp, "", 1};
    EXPECT_EQ(fitted_header(empty_comment, 79),
              "        File: a.txt  Thu Jan 01 00:00:00 1970     Page:001\n\n");
}

TEST(SheetLayout, LongHeadersGiveUpCommentPathTimestampIndentAndName) {
    const struct {
        std::string_view path;
        std::optional<std::string_view> comment;
        // Without a comment, all but the path takes 50 columns, so at 79 the first row's 31
        // characters become three dots and the last 26.
        std::size_t width;
        std::string_view expected;
    } rows[] = {
        {"jetlist/src/printer/listing.cpp", std::nullopt, 79,
         "        File: ...st/src/printer/listing.cpp  Thu Jan 01 00:00:00 1970  Page:001"},
        {"a.txt", "review of the new listing code", 79,
         "        File: a.txt  Thu Jan 01 00:00:00 1970   review of the new lis  Page:001"},
        // No room for one character of the comment: its blanks go with it.
        {"src/printer/abcdefghij.txt", "review", 79,
         "        File: src/printer/abcdefghij.txt  Thu Jan 01 00:00:00 1970  Page:001"},
        {"src/printer/page_geometry.cpp", std::nullopt, 56,
         "        File: src/printer/page_geometry.cpp  Page:001"},
        {"src/printer/page_geometry.cpp", "a comment", 47,
         "        File: ...er/page_geometry.cpp  Page:001"},
        {"a_very_long_file_name_for_a_narrow_half.txt", std::nullopt, 56,
         "File: ..._long_file_name_for_a_narrow_half.txt  Page:001"},
        {"dir/a_very_long_file_name_for_a_narrow_half.txt", std::nullopt, 50,
         "File: ...file_name_for_a_narrow_half.txt  Page:001"},
        // The cut never splits a character: the half of an é is dropped with it.
        {"x/caf\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9_name_that_is_long.txt", std::nullopt, 42,
         "File: ..._name_that_is_long.txt  Page:001"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(line_of({row.path, kStamp, row.comment, 1}, row.width), row.expected)
            << row.path << " in " << row.width;
    }
}

// With the file's page count the page field is " of " longer, and is never cut either.
TEST(SheetLayout, APageCountStandsBesideThePageNumberWhateverIsGivenUp) {
    const struct {
        std::string_view path;
        int64_t page;
        int64_t total;
        // A total of 002 adds seven columns: the path that fits whole at 56 without a count now
        // gets 25, three dots and 22 characters.
        std::size_t width;
        std::string_view expected;
    } rows[] = {
        {"a.txt", 3, 12, 79, "        File: a.txt  Thu Jan 01 00:00:00 1970  Page:003 of 012"},
        {"a.txt", 999, 1000, 79, "        File: a.txt  Thu Jan 01 00:00:00 1970  Page:999 of 1000"},
        {"src/printer/page_geometry.cpp", 1, 2, 56,
         "        File: ...nter/page_geometry.cpp  Page:001 of 002"},
        {"a_very_long_file_name_for_a_narrow_half.txt", 1, 2, 40,
         "File: ...arrow_half.txt  Page:001 of 002"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(line_of({row.path, kStamp, std::nullopt, row.page, row.total}, row.width),
                  row.expected)
            << row.path << " in " << row.width;
    }
}

}  // namespace
}  // namespace jetlist::printer
