// Four listing pages on each portrait sheet, two by two (/M4), end to end: the PCL job's bytes,
// its pages split back apart, and the same pages read back from a PDF.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/expected_bytes.h"
#include "support/pdf_tools.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace jetlist {
namespace {

using testing::crlf;
using testing::header;
using testing::numbered;
using testing::pale;
using testing::printed_lines;
using testing::source_lines;
using testing::word_on;

using testing::BinaryResult;
using testing::PdfPage;
using testing::PdfWord;
using testing::run_binary;
using testing::TempDir;

const std::string kReset(testing::kPrinterReset);

// The default four-up sheet: 51 characters and 27 body lines a quarter; the left quarters'
// right margin at column 61, the right quarters from column 64 to 125; the bottom quarters
// from row 30, after the top quarters' 29 rows and a blank one.
const std::string kSetup = "\x1b&l0O\x1b(s16.5H\x1b&a61M";
const std::string kToTopRight =
    "\x1b"
    "9\x1b&a64L\x1b&a125M\x1b&a0R\x1b&a64C";
const std::string kToBottomLeft =
    "\x1b"
    "9\x1b&a0L\x1b&a61M\x1b&a30R\x1b&a0C";
const std::string kToBottomRight =
    "\x1b"
    "9\x1b&a64L\x1b&a125M\x1b&a30R\x1b&a64C";
const std::string kEndOfSheet = "\x1b&a0L\x1b&a61M\x1b&a0C";

TEST(FourUpEndToEnd, PagesGoLeftToRightThenTopToBottomOnAPortraitSheet) {
    TempDir dir;
    dir.write("a.txt", source_lines(1, 120));
    // The orientation word does not matter: the sheet is portrait.
    const BinaryResult result = run_binary(dir.path(), {"/L", "/M4", "a.txt"});
    EXPECT_EQ(result.status, 0);
    const std::string expected = kSetup + header("a.txt", 1) + printed_lines(1, 27) + kToTopRight +
                                 header("a.txt", 2) + printed_lines(28, 54) + kToBottomLeft +
                                 header("a.txt", 3) + printed_lines(55, 81) + kToBottomRight +
                                 header("a.txt", 4) + printed_lines(82, 108) + kEndOfSheet + "\f" +
                                 header("a.txt", 5) + printed_lines(109, 120) + "\f" + kReset;
    EXPECT_EQ(dir.read("prn.out"), crlf(expected));
    EXPECT_EQ(result.standard_error, " source characters per line 51, source lines per page 27 ");
}

TEST(FourUpEndToEnd, NarrowQuartersCutLinesAndHeadersAndAFileEndsItsSheetInAnyQuarter) {
    TempDir dir;
    dir.write("two.txt", source_lines(1, 30));    // ends in the top right quarter
    dir.write("three.txt", source_lines(1, 60));  // ends in the bottom left one
    const std::string long_line =
        std::string(26, 'a') + std::string(26, 'b') + std::string(26, 'c') + "dd";
    dir.write("long.txt", long_line + "\n");
    const BinaryResult result =
        run_binary(dir.path(), {"/M4", "/CPI10", "/F", "two.txt", "three.txt", "long.txt"});
    EXPECT_EQ(result.status, 0) << result.standard_error;
    // At 10 characters per inch a quarter holds 26 characters; a 36-column header has no room
    // for the timestamp.
    const std::string to_top_right =
        "\x1b"
        "9\x1b&a39L\x1b&a75M\x1b&a0R\x1b&a39C";
    const std::string to_bottom_left =
        "\x1b"
        "9\x1b&a0L\x1b&a36M\x1b&a30R\x1b&a0C";
    const auto narrow_header = [](const std::string& name, int page) {
        return "        File: " + name + "  Page:00" + std::to_string(page) + "\n\n";
    };
    const std::string expected =
        "\x1b&l0O\x1b(s10H\x1b&a36M" + narrow_header("two.txt", 1) + printed_lines(1, 27) +
        to_top_right + narrow_header("two.txt", 2) + printed_lines(28, 30) +
        "\x1b&a0L\x1b&a36M\x1b&a0C\f" + narrow_header("three.txt", 1) + printed_lines(1, 27) +
        to_top_right + narrow_header("three.txt", 2) + printed_lines(28, 54) + to_bottom_left +
        narrow_header("three.txt", 3) + printed_lines(55, 60) + "\f" +
        narrow_header("long.txt", 1) + numbered(1, std::string(26, 'a') + "\n") + "   1+     " +
        std::string(26, 'b') + "\n" + "   1+     " + std::string(26, 'c') + "\n" +
        "   1+     dd\n\f" + kReset;
    EXPECT_EQ(dir.read("testPRN"), crlf(expected));
}

TEST(FourUpEndToEnd, BreakTextFormFeedFirstPageNumberAndRangePerQuarter) {
    TempDir dir;
    dir.write("b.txt", source_lines(1, 9) + "line 10 MARK\n" + "line 11\nline 12\fafter\n" +
                           source_lines(13, 19) + "line 20 MARK\n" + source_lines(21, 40));
    const BinaryResult result =
        run_binary(dir.path(), {"/M4", "/I7", "/BMARK", "/H3", "/T30", "/F", "b.txt"});
    EXPECT_EQ(result.status, 0) << result.standard_error;
    // Each break and the form feed begin the next quarter, in reading order.
    const std::string expected =
        kSetup + header("b.txt", 7) + printed_lines(3, 9) + numbered(10, "line 10 MARK\n") +
        kToTopRight + header("b.txt", 8) + printed_lines(11, 11) + numbered(12, "line 12\n") +
        kToBottomLeft + header("b.txt", 9) + "  12+     after\n" + printed_lines(13, 19) +
        numbered(20, "line 20 MARK\n") + kToBottomRight + header("b.txt", 10) +
        printed_lines(21, 30) + kEndOfSheet + "\f" + kReset;
    EXPECT_EQ(dir.read("testPRN"), crlf(expected));
}

TEST(FourUpEndToEnd, ManualDuplexSendsOddSheetsThenEvenSheets) {
    TempDir dir;
    dir.write("d.txt", source_lines(1, 221));  // nine quarters on three sheets
    const BinaryResult result = run_binary(dir.path(), {"/M4", "/DU", "/F", "d.txt"});
    ASSERT_EQ(result.status, 0) << result.standard_error;
    const auto sheet = [](int first_page) {
        const int first_line = (first_page - 1) * 27 + 1;
        return header("d.txt", first_page) + printed_lines(first_line, first_line + 26) +
               kToTopRight + header("d.txt", first_page + 1) +
               printed_lines(first_line + 27, first_line + 53) + kToBottomLeft +
               header("d.txt", first_page + 2) + printed_lines(first_line + 54, first_line + 80) +
               kToBottomRight + header("d.txt", first_page + 3) +
               printed_lines(first_line + 81, first_line + 107) + kEndOfSheet;
    };
    const std::string sheet1 = sheet(1);
    const std::string sheet2 = "\f" + sheet(5);
    const std::string sheet3 = "\f" + header("d.txt", 9) + printed_lines(217, 221);
    EXPECT_EQ(dir.read("testPRN"), crlf(kSetup + sheet1 + sheet2 + sheet3 + "\f" + kReset));
    const std::string odd = kSetup + sheet1 + sheet3;
    EXPECT_EQ(dir.read("oddPRN"), crlf(odd));
    EXPECT_EQ(dir.read("evenPRN"), crlf(sheet2));
    EXPECT_EQ(dir.read("testPRN2"), crlf(odd + "\f" + kSetup + sheet2.substr(1) + "\f" + kReset +
                                         std::string(testing::kPjlEndOfJob)));
}

// Printed lines "text-<n>", a band in front of every other three of them from the page's
// first line; one word each, for a PDF reader.
std::string banded_body(int first, int last, const std::string& band) {
    std::string printed;
    for (int i = first; i <= last; ++i) {
        if ((i - first) % 6 == 3) printed += band;
        printed += numbered(i, "text-" + std::to_string(i) + "\n");
    }
    return printed;
}

TEST(FourUpEndToEnd, GreenbarBandsRunAcrossEachQuarterAndBeginAgainInIt) {
    TempDir dir;
    std::string text;
    for (int i = 1; i <= 60; ++i) text += "text-" + std::to_string(i) + "\n";
    dir.write("g.txt", text);
    ASSERT_EQ(run_binary(dir.path(), {"/GB", "/M4", "/F", "g.txt"}).status, 0);
    // A quarter is 62 columns of 432/7200 inch wide.
    const std::string band = "\x1b&f0S\x1b&a-90V\x1b*c2678.4H\x1b*c360V\x1b*c10G\x1b*c2P\x1b&f1S";
    EXPECT_EQ(dir.read("testPRN"),
              crlf(kSetup + header("g.txt", 1) + banded_body(1, 27, band) + kToTopRight +
                   header("g.txt", 2) + banded_body(28, 54, band) + kToBottomLeft +
                   header("g.txt", 3) + banded_body(55, 60, band) + "\f" + kReset));

    if (!testing::pdf_tools_installed()) GTEST_SKIP() << "poppler-utils is missing";
    ASSERT_EQ(run_binary(dir.path(), {"/GB", "/M4", "/PDF", "/Og.pdf", "g.txt"}).status, 0);
    const PdfPage sheet = testing::read_pdf(dir.file("g.pdf")).at(0);
    const testing::PdfPicture picture = testing::drawn_first_page(dir.read("g.pdf"));
    const PdfWord right_line = word_on(sheet, "text-31");
    const double column = (right_line.x_max - right_line.x_min) / 7;
    const double right_quarter = right_line.x_min - 10 * column;
    const auto middle = [](const PdfWord& word) { return (word.y_min + word.y_max) / 2; };
    // The fourth body line of each quarter is shaded, across its quarter to the gutter.
    for (const std::string line : {"text-4", "text-31", "text-58"}) {
        const PdfWord found = word_on(sheet, line);
        EXPECT_TRUE(pale(picture.at(found.x_max + 6, middle(found)))) << line;
    }
    const double row = middle(right_line);
    EXPECT_TRUE(pale(picture.at(right_quarter - 2.5 * column, row)));
    EXPECT_EQ(picture.at(right_quarter - 0.75 * column, row), 0xFFFFFFU);
    // A bottom quarter's first lines are plain, as every page's are.
    const PdfWord bottom_first = word_on(sheet, "text-55");
    EXPECT_EQ(picture.at(bottom_first.x_max + 6, middle(bottom_first)), 0xFFFFFFU);
}

// The x and y where a four-up sheet's right and bottom quarters begin, found by their
// headers: a header's "File:" stands eight columns in, and the blank row above a bottom
// quarter's header ends the top quarters. A sheet without such a quarter ends at its edge.
struct QuarterEdges {
    double right;
    double bottom;
};

QuarterEdges quarter_edges(const PdfPage& sheet) {
    QuarterEdges edges{sheet.width, sheet.height};
    for (const PdfWord& word : sheet.words) {
        if (word.text != "File:") continue;
        const double column = (word.x_max - word.x_min) / 5;
        const double page_left = word.x_min - 8.5 * column;
        if (page_left > sheet.width / 3) edges.right = std::min(edges.right, page_left);
        if (word.y_min > sheet.height / 3) edges.bottom = std::min(edges.bottom, word.y_min - 1);
    }
    return edges;
}

// The listing pages of a four-up PDF: each sheet's quarters in reading order, as lines of
// words; quarters with nothing on them left out.
std::vector<std::vector<std::string>> pdf_quarters(const std::vector<PdfPage>& sheets) {
    std::vector<std::vector<std::string>> pages;
    for (const PdfPage& sheet : sheets) {
        const QuarterEdges edges = quarter_edges(sheet);
        for (const auto& [top, bottom] :
             {std::pair{0.0, edges.bottom}, std::pair{edges.bottom, sheet.height}}) {
            PdfPage row_of_quarters{sheet.width, sheet.height, {}};
            for (const PdfWord& word : sheet.words) {
                if (word.y_min >= top && word.y_min < bottom) {
                    row_of_quarters.words.push_back(word);
                }
            }
            for (const auto& [left, right] :
                 {std::pair{0.0, edges.right}, std::pair{edges.right, sheet.width}}) {
                std::vector<std::string> quarter = testing::pdf_lines(row_of_quarters, left, right);
                if (!quarter.empty()) pages.push_back(quarter);
            }
        }
    }
    return pages;
}

// C-like lines, some longer than a quarter is wide, with a form feed and a break text.
std::string source_file() {
    std::string text = "/* a small C file */\n#include <stdio.h>\n\n";
    for (int i = 1; i <= 130; ++i) {
        text += "int f" + std::to_string(i) + "(int x) {\treturn x * " + std::to_string(i) +
                "; } // a comment long enough to be cut on a quarter\n";
        if (i == 50) text += "\f";
        if (i % 4 == 0) text += "short " + std::to_string(i) + "\n";
    }
    return text;
}

TEST(FourUpEndToEnd, APdfHoldsThePclJobsQuartersLineByLineForEveryPitchAndPaper) {
    if (!testing::pdf_tools_installed()) GTEST_SKIP() << "poppler-utils or qpdf is missing";
    const struct {
        std::vector<std::string> words;
        double width;
        double height;
    } runs[] = {
        {{"/M4"}, 612, 792},
        {{"/M4", "/L", "/CPI20", "/S"}, 612, 792},
        {{"/M4", "/PA", "/CPI12", "/D"}, 595.28, 841.89},
        {{"/M4", "/PL", "/B\"f100(\"", "/I98", "/H20"}, 612, 1008},
        {{"/M4", "/N", "/CPI10", "/E4"}, 612, 792},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(::testing::PrintToString(run.words));
        TempDir dir;
        dir.write("code.c", source_file());
        std::vector<std::string> pcl_words = run.words;
        pcl_words.push_back("code.c");
        ASSERT_EQ(run_binary(dir.path(), pcl_words).status, 0);
        std::vector<std::string> pdf_words = run.words;
        pdf_words.insert(pdf_words.end(), {"/PDF", "/Olisting.pdf", "code.c"});
        const BinaryResult pdf = run_binary(dir.path(), pdf_words);
        ASSERT_EQ(pdf.status, 0) << pdf.standard_error;

        const std::vector<PdfPage> sheets = testing::read_pdf(dir.file("listing.pdf"));
        ASSERT_GE(sheets.size(), 2U);
        for (const PdfPage& sheet : sheets) {
            EXPECT_NEAR(sheet.width, run.width, 0.5);
            EXPECT_NEAR(sheet.height, run.height, 0.5);
        }
        const std::vector<std::vector<std::string>> pcl = testing::pcl_pages(dir.read("prn.out"));
        EXPECT_GT(pcl.size(), 4U);
        EXPECT_EQ(pdf_quarters(sheets), pcl);
    }
}

}  // namespace
}  // namespace jetlist
