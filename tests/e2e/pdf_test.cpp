// Listings as PDF documents (/PDF), read back with a PDF reader, beside the PCL job of the
// same run.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/pdf_tools.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace jetlist {
namespace {

using testing::BinaryResult;
using testing::PdfPage;
using testing::run_binary;
using testing::TempDir;

// Where the right half of a two-up sheet begins: its header's "File:" stands eight columns
// in; half a column before the half, in the gutter.
double right_half_x(const PdfPage& sheet) {
    const testing::PdfWord* right_header = nullptr;
    for (const testing::PdfWord& word : sheet.words) {
        if (word.text == "File:" && (right_header == nullptr || word.x_min > right_header->x_min)) {
            right_header = &word;
        }
    }
    if (right_header == nullptr) return sheet.width;
    const double column = (right_header->x_max - right_header->x_min) / 5;
    return right_header->x_min - 8.5 * column;
}

// Logical pages of a PDF: each sheet, or with two pages a sheet its halves, as lines of
// words; pages with nothing on them left out.
std::vector<std::vector<std::string>> pdf_pages(const std::vector<PdfPage>& sheets, bool two_up) {
    std::vector<std::vector<std::string>> pages;
    for (const PdfPage& sheet : sheets) {
        const double middle = two_up ? right_half_x(sheet) : sheet.width;
        for (const auto& [from, to] : {std::pair{0.0, middle}, std::pair{middle, sheet.width}}) {
            std::vector<std::string> lines = testing::pdf_lines(sheet, from, to);
            if (!lines.empty()) pages.push_back(lines);
        }
    }
    return pages;
}

// The same run as PCL and as PDF: the PDF's pages hold the PCL job's printed lines, page by
// page, line by line.
struct SameRun {
    std::string name;
    std::vector<std::string> words;
    double width;
    double height;
};

std::string source_file() {
    std::string text = "/* a small C file */\n#include <stdio.h>\n\n";
    for (int i = 1; i <= 150; ++i) {
        text += "int f" + std::to_string(i) + "(int x) {\treturn x * " + std::to_string(i) +
                "; } // a comment that runs on and on to make this line longer than a narrow "
                "page is wide, so that it is cut\n";
        if (i == 70) text += "\f";
    }
    return text;
}

TEST(PdfEndToEnd, ThePagesHoldThePclJobsLinesForEveryPaperOrientationAndLayout) {
    const std::vector<SameRun> runs = {
        {"letter", {}, 612, 792},
        {"landscape 12 cpi", {"/L", "/CPI12"}, 792, 612},
        {"legal 8 lpi", {"/PL", "/S"}, 612, 1008},
        {"a4 10 cpi double", {"/PA", "/CPI10", "/D"}, 595.28, 841.89},
        {"two up", {"/M2"}, 792, 612},
        {"range numbered from 7 break", {"/H20", "/T120", "/I7", "/B\"f100(\""}, 612, 792},
        {"no numbers 20 cpi", {"/N", "/CPI20", "/E4"}, 612, 792},
    };
    for (const SameRun& run : runs) {
        TempDir dir;
        dir.write("code.c", source_file());
        std::vector<std::string> pcl_words = run.words;
        pcl_words.push_back("code.c");
        ASSERT_EQ(run_binary(dir.path(), pcl_words).status, 0) << run.name;
        std::vector<std::string> pdf_words = run.words;
        pdf_words.insert(pdf_words.end(), {"/PDF", "/Olisting.pdf", "code.c"});
        const BinaryResult pdf = run_binary(dir.path(), pdf_words);
        ASSERT_EQ(pdf.status, 0) << run.name << pdf.standard_error;

        const std::vector<PdfPage> sheets = testing::read_pdf(dir.file("listing.pdf"));
        ASSERT_FALSE(sheets.empty()) << run.name;
        for (const PdfPage& sheet : sheets) {
            EXPECT_NEAR(sheet.width, run.width, 0.5) << run.name;
            EXPECT_NEAR(sheet.height, run.height, 0.5) << run.name;
        }
        const bool two_up = run.name == "two up";
        EXPECT_EQ(pdf_pages(sheets, two_up), testing::pcl_pages(dir.read("prn.out"))) << run.name;
    }
}

TEST(PdfEndToEnd, TextPrintsAsItIsInEveryScriptAndEightBitTextInItsSet) {
    TempDir dir;
    dir.write("utf8.txt",
              "caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x9Cquoted\xE2\x80\x9D\n"
              "\xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82 \xD0\xAF\xD0\xB7\xD1\x8B\xD0\xBA\n"
              "\xE4\xB8\xAD\xE6\x96\x87 wide\n");
    // PC-8 box drawing: a corner and a line.
    dir.write("boxes.txt", "\xC9\xCD\xCD\xBB 8-bit\n");
    const BinaryResult result =
        run_binary(dir.path(), {"/PDF", "/Oout.pdf", "/PC-8", "utf8.txt", "boxes.txt"});
    ASSERT_EQ(result.status, 0) << result.standard_error;
    const std::vector<PdfPage> sheets = testing::read_pdf(dir.file("out.pdf"));
    ASSERT_EQ(sheets.size(), 2U);
    const std::vector<std::string> first = testing::pdf_lines(sheets[0], 0, 1000);
    ASSERT_GE(first.size(), 4U);
    EXPECT_EQ(first[1], "1 caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x9Cquoted\xE2\x80\x9D");
    EXPECT_EQ(first[2],
              "2 \xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82 \xD0\xAF\xD0\xB7\xD1\x8B\xD0\xBA");
    // Wide characters fill their two columns each: a reader takes them for one word.
    EXPECT_EQ(first[3], "3 \xE4\xB8\xAD\xE6\x96\x87 wide");
    const std::vector<std::string> second = testing::pdf_lines(sheets[1], 0, 1000);
    ASSERT_GE(second.size(), 2U);
    EXPECT_EQ(second[1], "1 \xE2\x95\x94\xE2\x95\x90\xE2\x95\x90\xE2\x95\x97 8-bit");

    // A wide character fills two columns: "wide" starts where the fifth column of the text
    // does, as "wide" after four ASCII characters would.
    double column_of_zhong = 0;
    double column_of_wide = 0;
    for (const testing::PdfWord& word : sheets[0].words) {
        if (word.text == "\xE4\xB8\xAD\xE6\x96\x87") column_of_zhong = word.x_min;
        if (word.text == "wide") column_of_wide = word.x_min;
    }
    double column_of_cafe = 0;
    double column_of_euro = 0;
    for (const testing::PdfWord& word : sheets[0].words) {
        if (word.text == "caf\xC3\xA9") column_of_cafe = word.x_min;
        if (word.text == "\xE2\x82\xAC") column_of_euro = word.x_min;
    }
    // "café " is five columns, like the wide pair and its blank.
    EXPECT_NEAR(column_of_wide - column_of_zhong, column_of_euro - column_of_cafe, 1.0);
}

TEST(PdfEndToEnd, TheDocumentGoesToAFileOrToStandardOutputAndTheSameRunGivesTheSameBytes) {
    TempDir dir;
    dir.write("a.txt", "one\ntwo\n");
    const BinaryResult to_file = run_binary(dir.path(), {"/PDF", "/Oa.pdf", "a.txt"});
    ASSERT_EQ(to_file.status, 0) << to_file.standard_error;
    const std::string file = dir.read("a.pdf");
    testing::expect_valid_pdf(file);
    EXPECT_FALSE(dir.exists("prn.out"));

    const BinaryResult to_output = run_binary(dir.path(), {"/PDF", "/O-", "a.txt"});
    ASSERT_EQ(to_output.status, 0) << to_output.standard_error;
    EXPECT_EQ(to_output.standard_output, file);
    EXPECT_NE(to_output.standard_error.find("Now printing file a.txt"), std::string::npos);
}

// The font of the span that holds a text; empty when none does.
std::string font_of(const std::vector<testing::PdfSpan>& spans, const std::string& text) {
    for (const testing::PdfSpan& span : spans) {
        if (span.text.find(text) != std::string::npos) return span.font;
    }
    return "";
}

TEST(PdfEndToEnd, EmphasisTakesTheBoldAndObliqueFacesOnTheSameColumns) {
    TempDir dir;
    dir.write("small.c",
              "/* a comment with int inside */\n"
              "int main(void) {\n"
              "    for (;;) return 42; // done\n"
              "}\n");
    dir.write("log.txt", "plain \x1b[1mbold\x1b[0m \x1b[3mitalic\x1b[0m\n");
    const BinaryResult result =
        run_binary(dir.path(), {"/K", "/PDF", "/Oout.pdf", "small.c", "log.txt"});
    ASSERT_EQ(result.status, 0) << result.standard_error;
    const std::vector<testing::PdfSpan> spans = testing::pdf_spans(dir.file("out.pdf"));
    ASSERT_FALSE(spans.empty());
    const auto face = [&](const std::string& text) {
        const std::string font = font_of(spans, text);
        if (font.find("DejaVuSansMono-BoldOblique") != std::string::npos) return "bold oblique";
        if (font.find("DejaVuSansMono-Bold") != std::string::npos) return "bold";
        if (font.find("DejaVuSansMono-Oblique") != std::string::npos) return "oblique";
        if (font.find("DejaVuSansMono") != std::string::npos) return "regular";
        return "none";
    };
    EXPECT_STREQ(face("/* a comment with int inside */"), "oblique");
    EXPECT_STREQ(face("for"), "bold");
    EXPECT_STREQ(face("return"), "bold");
    EXPECT_STREQ(face("// done"), "oblique");
    EXPECT_STREQ(face("main("), "regular");
    EXPECT_STREQ(face("plain"), "regular");
    EXPECT_STREQ(face("bold"), "bold");
    EXPECT_STREQ(face("italic"), "oblique");

    // The faces keep the columns: the page reads as the plain one does.
    ASSERT_EQ(run_binary(dir.path(), {"/PDF", "/Oplain.pdf", "small.c"}).status, 0);
    testing::expect_same_columns(dir.file("out.pdf"), dir.file("plain.pdf"));
}

// The header's page number on each sheet of a document.
std::vector<std::string> page_numbers(const std::vector<PdfPage>& sheets) {
    std::vector<std::string> numbers;
    for (const PdfPage& sheet : sheets) {
        for (const testing::PdfWord& word : sheet.words) {
            if (word.text.starts_with("Page:")) numbers.push_back(word.text.substr(5));
        }
    }
    return numbers;
}

TEST(PdfEndToEnd, ManualDuplexSendsTheOddSheetsAndThenTheEvenSheetsAsTwoDocuments) {
    TempDir dir;
    dir.write("code.c", source_file());
    ASSERT_EQ(run_binary(dir.path(), {"/PDF", "/Oall.pdf", "code.c"}).status, 0);
    const std::vector<std::string> all = page_numbers(testing::read_pdf(dir.file("all.pdf")));
    ASSERT_GE(all.size(), 5U);
    std::vector<std::string> odd_numbers;
    std::vector<std::string> even_numbers;
    for (std::size_t i = 0; i < all.size(); ++i)
        (i % 2 == 0 ? odd_numbers : even_numbers).push_back(all[i]);

    // A printer that takes one job after another: a command.
    std::map<std::string, std::string> printer = testing::fixed_environment(dir.path());
    printer["JETLIST_PRN"] = "|cat >> prn.out";
    const BinaryResult result = testing::run_binary(dir.path(), {"/PDF", "/DU", "code.c"}, printer);
    ASSERT_EQ(result.status, 0) << result.standard_error;
    EXPECT_EQ(page_numbers(testing::read_pdf(dir.file("oddPRN"))), odd_numbers);
    EXPECT_EQ(page_numbers(testing::read_pdf(dir.file("evenPRN"))), even_numbers);
    // The printer receives the two documents, one pass after the other.
    EXPECT_EQ(dir.read("prn.out"), dir.read("oddPRN") + dir.read("evenPRN"));
    EXPECT_FALSE(dir.exists("testPRN2"));

    // A file cannot hold two documents: not as /F or /O, nor as the file a printer's
    // variable names, there or not yet; nothing is opened.
    const struct {
        std::string word;
        std::string variable;
        std::string value;  // a name in the run's directory
    } refused_cases[] = {
        {"/F", "", ""},
        {"/Oout.pdf", "", ""},
        {"/O-", "", ""},
        {"/M1", "JETLIST_PRN", "prn.out"},
        {"/M1", "JETLIST_PRN", "out.pdf"},
        {"/W1", "JETLIST_LPT1", "out.pdf"},
    };
    const std::string earlier_job = dir.read("prn.out");
    std::filesystem::remove(dir.file("oddPRN"));
    for (const auto& c : refused_cases) {
        SCOPED_TRACE(c.word + " " + c.value);
        std::map<std::string, std::string> environment = testing::fixed_environment(dir.path());
        if (!c.variable.empty()) environment[c.variable] = dir.file(c.value);
        const BinaryResult refused =
            testing::run_binary(dir.path(), {"/PDF", "/DU", c.word, "code.c"}, environment);
        EXPECT_EQ(refused.status, 255);
        EXPECT_EQ(refused.standard_error,
                  "\a\r\n /DU with /PDF prints two documents, the odd and the even pages: it needs "
                  "a printer, not a file - program aborted!\a\r\n");
        EXPECT_FALSE(dir.exists("out.pdf"));
        EXPECT_FALSE(dir.exists("oddPRN"));
        EXPECT_EQ(dir.read("prn.out"), earlier_job);
    }
}

}  // namespace
}  // namespace jetlist
