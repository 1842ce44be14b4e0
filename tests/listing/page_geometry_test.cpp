/*
 * Pins the characters per line, lines per page and printable columns that page_geometry derives
 * from option words, for one, two and four pages to a sheet. settings_with turns the words into
 * settings, and the resulting geometry is compared with a table of numbers or with the geometry of
 * another word list. The two-up and four-up tests also hand a part's width or length to the
 * helpers that place it, and check that it ends inside the one-up page. Word order matters, since
 * a later paper, pitch or layout word replaces an earlier one.
 */
#include "listing/page_geometry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "listing/geometry_report.h"
#include "support/expected_bytes.h"
#include "support/memory_channel.h"

namespace jetlist::printer {
namespace {

using testing::settings_with;

TEST(PageGeometry, CharactersPerLineForEveryPitchAndPaper) {
    // Columns: landscape legal, landscape A4, landscape letter, portrait A4, portrait letter.
    const std::vector<std::vector<std::string_view>> papers = {
        {"/L", "/PL"}, {"/L", "/PA"}, {"/L"}, {"/PA"}, {}};
    // Widths follow the order of the papers above, and row.widths[i] is read without a bounds
    // check, so a paper added there needs a value in each row here.
    const struct {
        std::string_view pitch;
        std::vector<int32_t> widths;
    } rows[] = {
        {"/CPI12", {140, 114, 106, 77, 80}},   {"/CPI16", {202, 164, 152, 111, 115}},
        {"/CPI20", {245, 198, 185, 135, 140}}, {"/cpip", {203, 165, 153, 112, 116}},
        {"/CPI10", {116, 94, 87, 64, 66}},
    };
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < papers.size(); ++i) {
            std::vector<std::string_view> words = papers[i];
            words.push_back(row.pitch);
            EXPECT_EQ(page_geometry(settings_with(words)).chars_per_line, row.widths[i])
                << row.pitch << " paper column " << i;
        }
    }
}

TEST(PageGeometry, LinesPerPageForEverySpacingAndPaper) {
    // Columns: landscape A4, landscape letter, portrait A4, portrait legal, portrait letter.
    const std::vector<std::vector<std::string_view>> papers = {
        {"/L", "/PA"}, {"/L"}, {"/PA"}, {"/PL"}, {}};
    // /S raises portrait letter from 59 lines to 78, but together with /cpip it leaves 59. In the
    // last row /CPI20 comes after /cpip and replaces it, so the tight 117 lines return.
    const struct {
        std::vector<std::string_view> spacing;
        std::vector<int32_t> lines;
    } rows[] = {
        {{}, {41, 44, 63, 77, 59}},
        {{"/S", "/cpip"}, {41, 44, 63, 77, 59}},
        {{"/S"}, {57, 59, 83, 102, 78}},
        {{"/S", "/CPI20"}, {78, 89, 125, 153, 117}},
        {{"/S", "/cpip", "/CPI20"}, {78, 89, 125, 153, 117}},
    };
    // Bound by reference because &row - rows gives the index in the failure message; a copy would
    // not lie in the array.
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < papers.size(); ++i) {
            std::vector<std::string_view> words = papers[i];
            words.insert(words.end(), row.spacing.begin(), row.spacing.end());
            EXPECT_EQ(page_geometry(settings_with(words)).lines_per_page, row.lines[i])
                << "row " << (&row - rows) << " paper column " << i;
        }
    }
}

TEST(PageGeometry, TheLaterWordWins) {
    // One paper and one pitch: the geometry cuts lines for what the printer was last told.
    EXPECT_EQ(page_geometry(settings_with({"/L", "/PL", "/PA"})), (PageGeometry{164, 41, 186}));
    // /L outlives both paper words. Swapping just those two moves the result from landscape A4,
    // 164 by 41, to landscape legal, 202 by 44.
    EXPECT_EQ(page_geometry(settings_with({"/L", "/PA", "/PL"})), (PageGeometry{202, 44, 224}));
    EXPECT_EQ(page_geometry(settings_with({"/PL", "/PA"})), (PageGeometry{111, 63, 128}));
    EXPECT_EQ(page_geometry(settings_with({"/CPI12", "/CPI20"})).chars_per_line, 140);
    EXPECT_EQ(page_geometry(settings_with({"/CPI20", "/CPI12"})).chars_per_line, 80);
    // /NO cuts at the 12-pitch width.
    EXPECT_EQ(page_geometry(settings_with({"/NO"})).chars_per_line, 80);
    // Orientation, paper and spacing words leave the /cpitest numbers as they are.
    EXPECT_EQ(page_geometry(settings_with({"/L", "/PL", "/S", "/cpitest"})),
              (PageGeometry{300, 100, 311}));
}

TEST(PageGeometry, HalfGeometryForEveryPitchAndPaper) {
    // Each cell: characters per half line, the right half's left margin, the left half's
    // right margin. Rows of lines per half follow the landscape page.
    const std::vector<std::string_view> papers = {"/M1", "/PA", "/PL"};  // letter, A4, legal
    // Each half width is the one-up landscape width less 13, halved and rounded down: on letter at
    // the default pitch (152 - 13) / 2 gives 69. The margins follow from it as 69 + 13 = 82 and 69
    // + 10 = 79.
    const struct {
        std::vector<std::string_view> words;
        int32_t cells[3][3];
        int32_t lines[3];
    } rows[] = {
        {{}, {{69, 82, 79}, {75, 88, 85}, {94, 107, 104}}, {44, 41, 44}},
        {{"/CPI12"}, {{46, 59, 56}, {50, 63, 60}, {63, 76, 73}}, {44, 41, 44}},
        {{"/CPI10"}, {{37, 50, 47}, {40, 53, 50}, {51, 64, 61}}, {44, 41, 44}},
        {{"/CPI20", "/S"}, {{86, 99, 96}, {92, 105, 102}, {116, 129, 126}}, {89, 78, 89}},
        {{"/cpip"}, {{70, 83, 80}, {76, 89, 86}, {95, 108, 105}}, {44, 41, 44}},
        {{"/S"}, {{69, 82, 79}, {75, 88, 85}, {94, 107, 104}}, {59, 57, 59}},
    };
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < papers.size(); ++i) {
            std::vector<std::string_view> words = row.words;
            words.push_back(papers[i]);
            // /M2 must come after /M1, which would otherwise win and give a one-up page. It must
            // also be the last word, because the one-up comparison below overwrites the last word.
            words.push_back("/M2");
            const PageGeometry geometry = page_geometry(settings_with(words));
            const int32_t c = geometry.chars_per_line;
            EXPECT_EQ(c, row.cells[i][0]) << "row " << (&row - rows) << " paper " << i;
            EXPECT_EQ(right_half_start(c), row.cells[i][1]) << "row " << (&row - rows);
            EXPECT_EQ(left_half_end(c), row.cells[i][2]) << "row " << (&row - rows);
            EXPECT_EQ(geometry.lines_per_page, row.lines[i]) << "row " << (&row - rows);
            // The right half ends where a one-up landscape line ends, or before.
            words.back() = "/L";
            // chars_per_line leaves out the line number prefix, so its columns are added before
            // the width is compared with a position on the page.
            EXPECT_LE(right_half_end(c),
                      kPrefixColumns + page_geometry(settings_with(words)).chars_per_line);
        }
    }
}

TEST(PageGeometry, PortraitWordsStillPrintTwoUpLandscape) {
    EXPECT_EQ(page_geometry(settings_with({"/M2"})), page_geometry(settings_with({"/L", "/M2"})));
    // A later /M1 takes back the landscape orientation along with the halves.
    EXPECT_EQ(page_geometry(settings_with({"/M2", "/M1"})), page_geometry(settings_with({})));
    // The fixed 300 characters become (300 - 13) / 2 = 143, rounded down, while the 100 lines stay
    // whole because the halves lie side by side.
    EXPECT_EQ(page_geometry(settings_with({"/cpitest", "/M2"})), (PageGeometry{143, 100, 311}));
}

TEST(PageGeometry, QuarterGeometryForEveryPitchAndPaper) {
    // Each cell: characters per quarter line and printed lines per quarter; a quarter is as
    // wide as a half of the portrait line, and as long as half the portrait page less the gap.
    const std::vector<std::string_view> papers = {"/M1", "/PA", "/PL"};  // letter, A4, legal
    // The default letter quarter comes from the portrait page of 115 by 59: (115 - 13) / 2 = 51
    // characters and (59 - 1) / 2 = 29 lines. An odd line is dropped, as with /S, where 78 lines
    // give 38.
    const struct {
        std::vector<std::string_view> words;
        int32_t cells[3][2];
    } rows[] = {
        {{}, {{51, 29}, {49, 31}, {51, 38}}},
        {{"/CPI12"}, {{33, 29}, {32, 31}, {33, 38}}},
        {{"/CPI10"}, {{26, 29}, {25, 31}, {26, 38}}},
        {{"/CPI20", "/S"}, {{63, 58}, {61, 62}, {63, 76}}},
        {{"/cpip"}, {{51, 29}, {49, 31}, {51, 38}}},
        {{"/S"}, {{51, 38}, {49, 41}, {51, 50}}},
    };
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < papers.size(); ++i) {
            std::vector<std::string_view> words = row.words;
            words.push_back(papers[i]);
            // Taken before /M4 is added, so that the quarter is held against the portrait page of
            // the same pitch, spacing and paper.
            const PageGeometry one_up = page_geometry(settings_with(words));
            words.push_back("/M4");
            const PageGeometry quarter = page_geometry(settings_with(words));
            const int32_t c = quarter.chars_per_line;
            const std::string label =
                "row " + std::to_string(&row - rows) + " paper " + std::to_string(i);
            EXPECT_EQ(c, row.cells[i][0]) << label;
            EXPECT_EQ(quarter.lines_per_page, row.cells[i][1]) << label;
            EXPECT_EQ(quarter.printable_columns, one_up.printable_columns) << label;
            // The right quarters end inside the portrait page, and the bottom quarters'
            // last row is one of its rows.
            EXPECT_LE(right_half_end(c), one_up.printable_columns) << label;
            // Rows count from 0, so the sum is one past the last row and may equal the page's line
            // count: 30 + 29 = 59 just fits portrait letter.
            EXPECT_LE(bottom_quarter_row(quarter.lines_per_page) + quarter.lines_per_page,
                      one_up.lines_per_page)
                << label;
        }
    }
    // The upper quarter fills rows 0 to 28 and row 29 is the gap.
    EXPECT_EQ(bottom_quarter_row(29), 30);
}

TEST(PageGeometry, FourUpIsPortraitWhateverTheWordsAndTheLaterLayoutWordWins) {
    EXPECT_EQ(page_geometry(settings_with({"/L", "/M4"})), page_geometry(settings_with({"/M4"})));
    EXPECT_EQ(page_geometry(settings_with({"/M4"})), (PageGeometry{51, 29, 132}));
    EXPECT_EQ(page_geometry(settings_with({"/M4", "/M2"})), page_geometry(settings_with({"/M2"})));
    EXPECT_EQ(page_geometry(settings_with({"/M2", "/M4"})), page_geometry(settings_with({"/M4"})));
    EXPECT_EQ(page_geometry(settings_with({"/M4", "/M1"})), page_geometry(settings_with({})));
    // The 100 lines are split here, unlike with /M2: (100 - 1) / 2 gives 49, rounded down.
    EXPECT_EQ(page_geometry(settings_with({"/cpitest", "/M4"})), (PageGeometry{143, 49, 311}));
}

// A geometry with the text reported for it, from the same settings, so that a test can check one
// against the other.
struct Reported {
    PageGeometry geometry;
    std::string report;
};

// Runs the report on a console that writes to memory. The shared pointer keeps the written bytes
// within reach after the stream is closed, and a failed close fails the test even if the text
// matches.
Reported report_for(const std::vector<std::string_view>& words) {
    std::shared_ptr<testing::MemoryFile> err;
    runtime::TextStream standard_error = testing::writing_stream(err);
    console::StreamConsole console(standard_error);
    const JobSettings settings = settings_with(words);
    const PageGeometry geometry = page_geometry(settings);
    report_page_geometry(settings, geometry, console);
    EXPECT_TRUE(standard_error.close());
    return {geometry, err->output};
}

TEST(PageGeometry, ReportCountsSourceLinesUnderTheHeaders) {
    const Reported plain = report_for({});
    // The header takes two of the 59 lines, which leaves 57 for the source.
    EXPECT_EQ(plain.report, " source characters per line 115, source lines per page 57 ");
    EXPECT_EQ(plain.geometry, (PageGeometry{115, 59, 132}));
    // With /cpipq, and with /cpipi below, the report gives the full line count and takes nothing
    // off for a header.
    EXPECT_EQ(report_for({"/cpipq"}).report,
              " source characters per line 116, source lines per page 59 ");
    EXPECT_EQ(report_for({"/cpipi", "/L"}).report,
              " source characters per line 153, source lines per page 44 ");
    const Reported test = report_for({"/cpitest"});
    // Nothing is reported for /cpitest, so its width is checked on the geometry itself.
    EXPECT_EQ(test.report, "");
    EXPECT_EQ(test.geometry.chars_per_line, 300);
}

}  // namespace
}  // namespace jetlist::printer
