/*
 * Checks the characters per line and lines per page that follow from the option words, in tables
 * with a row for each pitch or spacing and a column for each paper. page_geometry returns the
 * plain numbers. compute_page_geometry also stores them in the settings and reports them on the
 * console, where header lines may be taken off the count.
 */
#include "printer/page_geometry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/expected_bytes.h"
#include "support/memory_channel.h"

namespace jetlist::printer {
namespace {

using testing::settings_with;

TEST(PageGeometry, CharactersPerLineForEveryPitchAndPaper) {
    // Columns: landscape legal, landscape A4, landscape letter, portrait A4, portrait letter.
    const std::vector<std::vector<std::string_view>> papers = {
        {"/L", "/PL"}, {"/L", "/PA"}, {"/L"}, {"/PA"}, {}};
    // widths[i] belongs to papers[i], so the two must keep the same order and length. For example,
    // /CPI12 gives 140 in column 0, landscape legal, and 80 in column 4, portrait letter.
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
    // The columns differ from those of the widths: legal is portrait here. /cpip undoes the closer
    // lines of a lone /S, so portrait letter stays at 59 instead of 78; with /CPI20 as well it
    // changes nothing and the count remains 117.
    const struct {
        std::vector<std::string_view> spacing;
        std::vector<int32_t> lines;
    } rows[] = {
        {{}, {41, 44, 63, 77, 59}},
        {{"/S", "/cpip"}, {41, 44, 63, 77, 59}},
        {{"/S"}, {57, 59, 83, 102, 78}},
        {{"/S", "/CPI20"}, {78, 89, 125, 153, 117}},
        {{"/S", "/CPI20", "/cpip"}, {78, 89, 125, 153, 117}},
    };
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < papers.size(); ++i) {
            std::vector<std::string_view> words = papers[i];
            words.insert(words.end(), row.spacing.begin(), row.spacing.end());
            EXPECT_EQ(page_geometry(settings_with(words)).lines_per_page, row.lines[i])
                << "row " << (&row - rows) << " paper column " << i;
        }
    }
}

TEST(PageGeometry, MixedFlags) {
    // Both papers: landscape width of legal with the line count of A4; portrait all A4.
    EXPECT_EQ(page_geometry(settings_with({"/L", "/PL", "/PA"})).chars_per_line, 202);
    EXPECT_EQ(page_geometry(settings_with({"/L", "/PL", "/PA"})).lines_per_page, 41);
    EXPECT_EQ(page_geometry(settings_with({"/PL", "/PA"})).chars_per_line, 111);
    EXPECT_EQ(page_geometry(settings_with({"/PL", "/PA"})).lines_per_page, 63);
    // 12 pitch wins the cut while 20 pitch is what the printer ends at.
    EXPECT_EQ(page_geometry(settings_with({"/CPI12", "/CPI20"})).chars_per_line, 80);
    // /cpitest overrides paper and spacing: landscape legal with /S would otherwise give other
    // numbers than 300 and 100.
    const PageGeometry test = page_geometry(settings_with({"/L", "/PL", "/S", "/cpitest"}));
    EXPECT_EQ(test.chars_per_line, 300);
    EXPECT_EQ(test.lines_per_page, 100);
}

// Returns the text that compute_page_geometry reported and leaves its results in settings for the
// caller to check. The stream is closed before err is read, so that no text is still held back in
// it.
std::string report_for(const std::vector<std::string_view>& words, JobSettings& settings) {
    settings = settings_with(words);
    settings.chars_per_line = 1;  // a value stored before never survives
    std::shared_ptr<testing::MemoryFile> err;
    runtime::TextStream standard_error = testing::writing_stream(err);
    console::StreamConsole console(standard_error);
    compute_page_geometry(settings, console);
    runtime::close_stream(standard_error);
    return err->output;
}

TEST(PageGeometry, ReportCountsSourceLinesUnderTheHeaders) {
    JobSettings settings;
    // Portrait letter has 59 lines, of which the report takes off 2 for the headers, leaving 57,
    // while the settings keep 59. With /cpipq and /cpipi the report shows the full 59 and 44.
    // /cpitest reports nothing, yet its 300 is stored.
    EXPECT_EQ(report_for({}, settings),
              " source characters per line 115, source lines per page 57 ");
    EXPECT_EQ(settings.chars_per_line, 115);
    EXPECT_EQ(settings.lines_per_page, 59);
    EXPECT_EQ(report_for({"/cpipq"}, settings),
              " source characters per line 116, source lines per page 59 ");
    EXPECT_EQ(report_for({"/cpipi", "/L"}, settings),
              " source characters per line 153, source lines per page 44 ");
    EXPECT_EQ(report_for({"/cpitest"}, settings), "");
    EXPECT_EQ(settings.chars_per_line, 300);
}

}  // namespace
}  // namespace jetlist::printer
