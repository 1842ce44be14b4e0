#include "listing/contents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "listing/page_geometry.h"
#include "pcl/pcl_writer.h"
#include "support/expected_bytes.h"
#include "support/memory_channel.h"

namespace jetlist::printer {
namespace {

// The contents of the entries on the pages of the words, as a PCL job's pages take them.
Contents contents_for(const std::vector<ContentsEntry>& entries,
                      const std::vector<std::string_view>& words, int32_t lines = 0) {
    const JobSettings settings = contents_settings(testing::settings_with(words));
    PageGeometry geometry = page_geometry(settings);
    if (lines > 0) geometry.lines_per_page = lines;
    std::shared_ptr<testing::MemoryFile> file;
    runtime::TextStream printer = testing::writing_stream(file);
    const PclWriter writer(printer, settings, geometry);
    return contents_of(entries, {settings, geometry, testing::kFixedStamp}, writer);
}

// Each file begins on the side after the last one's: the listing pages a side holds are
// one, two or four; the contents' own side comes first.
TEST(Contents, NameEachFileAndTheSideItBeginsOn) {
    const std::vector<ContentsEntry> entries = {{"a.c", 3}, {"b.c", 1}, {"c.c", 5}};
    const struct {
        std::vector<std::string_view> words;
        std::vector<int> first_sides;
    } rows[] = {
        {{}, {2, 5, 6}},
        {{"/M2"}, {2, 4, 5}},
        {{"/M4"}, {2, 3, 4}},
    };
    for (const auto& row : rows) {
        const Contents contents = contents_for(entries, row.words);
        std::string expected;
        const std::size_t columns = static_cast<std::size_t>(
            page_geometry(testing::settings_with(row.words)).chars_per_line);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const std::string page = std::to_string(row.first_sides[i]);
            expected += entries[i].name + " " +
                        std::string(columns - entries[i].name.size() - page.size() - 2, '.') + " " +
                        page + "\n";
        }
        EXPECT_EQ(contents.text, expected) << ::testing::PrintToString(row.words);
        EXPECT_EQ(contents.pages, 1);
    }
}

// A name too long for the dots has its page two blanks behind it; contents longer than a page
// push every file a page on, which may lengthen the numbers, and are counted again.
TEST(Contents, LongNamesAndLongContentsKeepTheirNumbersRight) {
    const std::string long_name(200, 'n');
    EXPECT_EQ(contents_for({{long_name, 1}}, {}).text, long_name + "  2\n");
    // Three body lines a page: nine files fill three pages of contents.
    std::vector<ContentsEntry> entries(9, ContentsEntry{"f", 1});
    const Contents contents = contents_for(entries, {"/CPI10"}, 5);
    EXPECT_EQ(contents.pages, 3);
    EXPECT_TRUE(contents.text.starts_with("f " + std::string(66 - 4, '.') + " 4\n"))
        << contents.text;
    EXPECT_TRUE(contents.text.ends_with("f " + std::string(66 - 5, '.') + " 12\n"))
        << contents.text;
}

// What the words ask of the files' text has no part in the contents; the page's look has.
TEST(Contents, TakeThePagesLookButNothingAskedOfTheFiles) {
    const JobSettings job = testing::settings_with(
        {"/H5", "/T9", "/I7", "/Cnote", "/Bx", "/X", "/K", "/U0", "/M2", "/D", "/N", "/GB"});
    const JobSettings contents = contents_settings(job);
    EXPECT_EQ(contents.first_line, JobSettings().first_line);
    EXPECT_FALSE(contents.last_line);
    EXPECT_EQ(contents.first_page, 1);
    EXPECT_FALSE(contents.comment_text || contents.break_text || contents.send_controls ||
                 contents.emphasis);
    EXPECT_EQ(contents.text_encoding, TextEncoding::automatic);
    EXPECT_EQ(contents.pages_per_sheet, PagesPerSheet::two);
    EXPECT_TRUE(contents.double_space && contents.no_line_numbers && contents.greenbar);
}

}  // namespace
}  // namespace jetlist::printer
