#include "pdf/pdf_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "listing/page_geometry.h"
#include "listing/sheet_layout.h"
#include "pdf/pdf_layout.h"
#include "support/expected_bytes.h"
#include "support/memory_channel.h"
#include "support/memory_listing.h"
#include "support/pdf_tools.h"

namespace jetlist::printer {
namespace {

// The fonts pdffonts lists for the document the writing gives.
std::string fonts_of(const std::function<void(PdfWriter&)>& writing) {
    const JobSettings settings = testing::settings_with({});
    std::shared_ptr<testing::MemoryFile> file;
    runtime::TextStream stream = testing::writing_stream(file);
    PdfWriter writer({stream}, settings, page_geometry(settings), "1998-01-05T09:07:03Z");
    EXPECT_TRUE(writer.begin_job());
    writing(writer);
    EXPECT_TRUE(writer.end_job());
    EXPECT_TRUE(stream.close());
    return testing::pdf_fonts(file->output).value_or("");
}

bool lists(const std::string& fonts, std::string_view face) {
    return std::regex_search(fonts, std::regex("\\+" + std::string(face) + " "));
}

TEST(PdfWriter, EmphasisHoldsUntilTheLineEnds) {
    if (!testing::pdf_tools_installed()) GTEST_SKIP() << "poppler-utils is missing";
    const std::string within = fonts_of([](PdfWriter& writer) {
        writer.emphasise({.bold = true});
        writer.write("bold ");
        writer.emphasise({.italic = true});
        writer.write("italic");
        writer.write(" still italic\n");
    });
    EXPECT_TRUE(lists(within, "DejaVuSansMono-Bold")) << within;
    EXPECT_TRUE(lists(within, "DejaVuSansMono-Oblique")) << within;
    EXPECT_FALSE(lists(within, "DejaVuSansMono")) << within;
    // The next line begins plain.
    const std::string after = fonts_of([](PdfWriter& writer) {
        writer.emphasise({.bold = true});
        writer.write("bold\nplain\n");
    });
    EXPECT_TRUE(lists(after, "DejaVuSansMono-Bold")) << after;
    EXPECT_TRUE(lists(after, "DejaVuSansMono")) << after;
}

// Glyphs are placed in thousandths of an em.
constexpr double kPlacement = 0.05;

using testing::PdfWord;

double column_x(const PdfLayout& layout, int32_t column) {
    return layout.left + column * layout.column;
}

// One file listed with the option words: its settings, geometry and bytes.
struct Listed {
    JobSettings settings;
    PageGeometry geometry;
    testing::ListedBytes bytes;
};

Listed listed(const std::vector<std::string_view>& words, const std::string& text,
              std::string_view path = "t.txt") {
    Listed run{testing::settings_with(words), {}, {}};
    run.geometry = page_geometry(run.settings);
    run.bytes = testing::list_in_memory({run.settings, run.geometry, path}, text);
    EXPECT_TRUE(run.bytes.read);
    EXPECT_TRUE(run.bytes.streams_closed);
    return run;
}

int page_count(const std::string& pdf) {
    const std::string info = testing::pdf_info(pdf).value_or("");
    std::smatch pages;
    if (!std::regex_search(info, pages, std::regex("Pages: +([0-9]+)\n"))) return -1;
    return std::stoi(pages[1]);
}

std::vector<PdfWord> words_of(const std::string& pdf) {
    return testing::pdf_words(pdf).value_or(std::vector<PdfWord>{});
}

// The first word on the page with the text; a test fails when there is none.
PdfWord word(const std::vector<PdfWord>& words, int page, std::string_view text) {
    for (const PdfWord& found : words) {
        if (found.page == page && found.text == text) return found;
    }
    ADD_FAILURE() << "no word " << text << " on page " << page;
    return {};
}

std::string numbered_lines(int from, int to) {
    std::string text;
    for (int i = from; i <= to; ++i) text += "l" + std::to_string(i) + "\n";
    return text;
}

class PdfWriterListing : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!testing::pdf_tools_installed()) GTEST_SKIP() << "poppler-utils or qpdf is missing";
    }
};

TEST_F(PdfWriterListing, TwoUpHalvesStandOnTheirColumnsAndAFileMayEndOnALeftHalf) {
    const JobSettings settings = testing::settings_with({"/PDF", "/M2"});
    const int32_t half = page_geometry(settings).chars_per_line;
    const int32_t body = page_geometry(settings).lines_per_page - 2;
    // The left half, then on the right a line cut in two, then two lines on the next sheet.
    const std::string cut(static_cast<std::size_t>(half) + 31, 'w');
    const std::string text =
        numbered_lines(1, body) + cut + "\n" + numbered_lines(body + 2, 2 * body + 1);
    const std::string path = "a_rather_long_directory_name/with_a_rather_long_file_name_too.txt";
    const Listed run = listed({"/PDF", "/M2"}, text, path);
    EXPECT_EQ(page_count(run.bytes.printer), 2);
    const std::vector<PdfWord> words = words_of(run.bytes.printer);
    const PdfLayout layout = pdf_layout(settings);
    const int32_t right = right_half_start(half);
    // Each half's header is shortened to the half and ends at its margin with its number.
    EXPECT_NEAR(word(words, 1, "File:").x_min, column_x(layout, 8), kPlacement);
    EXPECT_NEAR(word(words, 1, "Page:001").x_max, column_x(layout, left_half_end(half)),
                kPlacement);
    EXPECT_NEAR(word(words, 1, "Page:002").x_max, column_x(layout, right_half_end(half)),
                kPlacement);
    // The right half's text begins behind its prefix and a piece fills the half.
    const PdfWord full = word(words, 1, cut.substr(0, static_cast<std::size_t>(half)));
    EXPECT_NEAR(full.x_min, column_x(layout, right + kPrefixColumns), kPlacement);
    EXPECT_NEAR(full.x_max, column_x(layout, right + kPrefixColumns + half), kPlacement);
    EXPECT_NEAR(word(words, 1, std::string(31, 'w')).x_min,
                column_x(layout, right + kPrefixColumns), kPlacement);
    // No word crosses the gutter, and the second sheet's right half is empty.
    for (const PdfWord& found : words) {
        const bool left_half = found.x_max <= column_x(layout, left_half_end(half)) + kPlacement;
        EXPECT_TRUE(left_half || found.x_min >= column_x(layout, right) - kPlacement) << found.text;
        EXPECT_TRUE(found.page == 1 || left_half) << found.text;
    }
    EXPECT_NEAR(word(words, 2, "l" + std::to_string(2 * body + 1)).x_min,
                column_x(layout, kPrefixColumns), kPlacement);
    EXPECT_NEAR(word(words, 2, "Page:003").x_max, column_x(layout, left_half_end(half)),
                kPlacement);
}

TEST_F(PdfWriterListing, FourUpQuartersStandOnTheirColumnsAndRowsBelowABlankRow) {
    const JobSettings settings = testing::settings_with({"/PDF", "/M4"});
    const PageGeometry geometry = page_geometry(settings);
    const int32_t quarter = geometry.chars_per_line;
    const int32_t lines = geometry.lines_per_page;
    const int32_t body = lines - 2;
    // Two quarters of lines, a line cut in two that opens the bottom left quarter, the rest of
    // that quarter and the bottom right one, then a line on the next sheet.
    const std::string cut(static_cast<std::size_t>(quarter) + 31, 'w');
    const std::string text = numbered_lines(1, 2 * body) + cut + "\n" +
                             numbered_lines(2 * body + 2, 4 * body) + "last\n";
    // Each quarter's header is shortened to the quarter and ends at its margin.
    const Listed run = listed({"/PDF", "/M4"}, text, "a_long_directory_name/a_long_file_name.txt");
    EXPECT_EQ(page_count(run.bytes.printer), 2);
    const std::vector<PdfWord> words = words_of(run.bytes.printer);
    const PdfLayout layout = pdf_layout(settings);
    const int32_t right = right_half_start(quarter);
    const int32_t bottom = bottom_quarter_row(lines);
    const PdfWord first = word(words, 1, "Page:001");
    // The row a word stands on, from the sheet's first.
    const auto row_of = [&](const PdfWord& found) {
        return static_cast<int32_t>(std::lround((found.y_min - first.y_min) / layout.row));
    };
    const struct {
        std::string_view number;
        int32_t right_margin;
        int32_t row;
    } headers[] = {{"Page:002", right_half_end(quarter), 0},
                   {"Page:003", left_half_end(quarter), bottom},
                   {"Page:004", right_half_end(quarter), bottom}};
    EXPECT_NEAR(first.x_max, column_x(layout, left_half_end(quarter)), kPlacement);
    for (const auto& header : headers) {
        const PdfWord found = word(words, 1, header.number);
        EXPECT_NEAR(found.x_max, column_x(layout, header.right_margin), kPlacement)
            << header.number;
        EXPECT_EQ(row_of(found), header.row) << header.number;
    }
    // The bottom left quarter's first line is cut at the quarter's width.
    const PdfWord full = word(words, 1, cut.substr(0, static_cast<std::size_t>(quarter)));
    EXPECT_NEAR(full.x_min, column_x(layout, kPrefixColumns), kPlacement);
    EXPECT_NEAR(full.x_max, column_x(layout, kPrefixColumns + quarter), kPlacement);
    EXPECT_EQ(row_of(full), bottom + 2);
    EXPECT_EQ(row_of(word(words, 1, std::string(31, 'w'))), bottom + 3);
    // No word crosses the gutter or stands on the blank row between the quarters, and the
    // next sheet holds one page at the top left.
    for (const PdfWord& found : words) {
        const bool left = found.x_max <= column_x(layout, left_half_end(quarter)) + kPlacement;
        EXPECT_TRUE(left || found.x_min >= column_x(layout, right) - kPlacement) << found.text;
        const int32_t row = row_of(found);
        EXPECT_TRUE(row < lines || (row >= bottom && row < bottom + lines)) << found.text;
        EXPECT_TRUE(found.page == 1 || (left && row < lines)) << found.text;
    }
    EXPECT_EQ(row_of(word(words, 2, "Page:005")), 0);
    EXPECT_NEAR(word(words, 2, "last").x_min, column_x(layout, kPrefixColumns), kPlacement);
}

// The page numbers on the pages of a document, in order; a reader reads the columns of a
// four-up sheet one after the other.
std::vector<std::string> page_numbers(const std::string& pdf) {
    std::vector<std::string> numbers;
    for (const PdfWord& found : words_of(pdf)) {
        if (found.text.starts_with("Page:")) numbers.push_back(found.text.substr(5));
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

TEST_F(PdfWriterListing, ManualDuplexWritesTheOddAndTheEvenSheetsAsTwoDocuments) {
    const int body = page_geometry(testing::settings_with({"/PDF", "/DU"})).lines_per_page - 2;
    const int half_body =
        page_geometry(testing::settings_with({"/PDF", "/DU", "/M2"})).lines_per_page - 2;
    const int quarter_body =
        page_geometry(testing::settings_with({"/PDF", "/DU", "/M4"})).lines_per_page - 2;
    const struct {
        std::vector<std::string_view> words;
        int lines;
        int odd_pages;
        int even_pages;
        std::vector<std::string> odd_numbers;
        std::vector<std::string> even_numbers;
    } cases[] = {
        {{"/PDF", "/DU"}, 2 * body, 1, 1, {"001"}, {"002"}},
        // An odd last page has no back: the even document is a sheet shorter.
        {{"/PDF", "/DU"}, 2 * body + 1, 2, 1, {"001", "003"}, {"002"}},
        // One page: the even document, having no sheet, is one empty page.
        {{"/PDF", "/DU"}, 1, 1, 1, {"001"}, {}},
        // Two-up, three pages: the first sheet holds two of them, the second the third.
        {{"/PDF", "/DU", "/M2"}, 2 * half_body + 1, 1, 1, {"001", "002"}, {"003"}},
        // Four-up, nine pages: four on each of the first two sheets, the ninth on the third.
        {{"/PDF", "/DU", "/M4"},
         8 * quarter_body + 1,
         2,
         1,
         {"001", "002", "003", "004", "009"},
         {"005", "006", "007", "008"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.words) + " " + std::to_string(c.lines));
        const Listed run = listed(c.words, numbered_lines(1, c.lines));
        EXPECT_EQ(page_count(run.bytes.printer), c.odd_pages);
        EXPECT_EQ(page_count(run.bytes.even_sheets), c.even_pages);
        EXPECT_EQ(page_numbers(run.bytes.printer), c.odd_numbers);
        EXPECT_EQ(page_numbers(run.bytes.even_sheets), c.even_numbers);
    }
}

}  // namespace
}  // namespace jetlist::printer
