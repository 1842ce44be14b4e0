// What a reader of a PDF listing gets back (search, copy, the words' places): wide characters,
// the header's name and comment, TABs and control bytes, proportional lines, the date.
#include <gtest/gtest.h>

#include <algorithm>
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
using testing::PdfWord;
using testing::run_binary;
using testing::TempDir;

// The sheets of a PDF run on one file.
std::vector<PdfPage> pdf_of(TempDir& dir, const std::string& name, const std::string& content,
                            std::vector<std::string> words) {
    dir.write(name, content);
    words.insert(words.end(), {"/PDF", "/Oout.pdf", name});
    const BinaryResult result = run_binary(dir.path(), words);
    EXPECT_EQ(result.status, 0) << result.standard_error;
    return testing::read_pdf(dir.file("out.pdf"));
}

struct ReadBack {
    std::string name;
    std::string file_name;
    std::string content;
    std::vector<std::string> words;
    std::vector<std::string> lines;  // of the first sheet, its header first
};

TEST(PdfReading, AReaderGetsEveryLineBackAsItPrints) {
    const std::string date = " Mon Jan 05 09:07:03 1998 ";
    const std::string long_line = std::string(107, 'x');
    const std::vector<ReadBack> runs = {
        {"wide characters make one word with their neighbours",
         "cjk.txt",
         "\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97\xE7\xAC\xA6 wide \xED\x95\x9C\xEA\xB8\x80\n",
         {},
         {"File: cjk.txt" + date + "Page:001",
          "1 \xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97\xE7\xAC\xA6 wide \xED\x95\x9C\xEA\xB8\x80"}},
        {"a UTF-8 name and comment over ASCII text",
         "r\xC3\xA9sum\xC3\xA9.txt",
         "plain\n",
         {"/C\"Gr\xC3\xB6\xC3\x9F"
          "e\""},
         {"File: r\xC3\xA9sum\xC3\xA9.txt" + date +
              "Gr\xC3\xB6\xC3\x9F"
              "e Page:001",
          "1 plain"}},
        {"/X: control bytes still show in caret form",
         "x.txt",
         "a\x01"
         "b\x1b"
         "c\x7f\n",
         {"/X"},
         {"File: x.txt" + date + "Page:001", "1 a^Ab^[c^?"}},
        {"/E0: TABs still expand before the cut",
         "t.txt",
         "\t" + long_line + "xxxend\n",
         {"/E0"},
         {"File: t.txt" + date + "Page:001", "1 " + long_line, "1+ xxxend"}},
        {"a caret form is never cut",
         "nul.txt",
         std::string(114, 'x') + '\0' + "tail\n",
         {},
         {"File: nul.txt" + date + "Page:001", "1 " + std::string(114, 'x'), "1+ ^@tail"}},
        {"proportional emphasised runs flow from the pen",
         "m.c",
         "int main(int argc, char **argv) {\n",
         {"/CPIP", "/K"},
         {"File: m.c" + date + "Page:001", "1 int main(int argc, char **argv) {"}},
    };
    for (const ReadBack& run : runs) {
        TempDir dir;
        const std::vector<PdfPage> sheets = pdf_of(dir, run.file_name, run.content, run.words);
        ASSERT_FALSE(sheets.empty()) << run.name;
        EXPECT_EQ(testing::pdf_lines(sheets.front(), 0, sheets.front().width), run.lines)
            << run.name;
    }
}

// The columns of a sheet from the header's "File:", five of them wide.
double column_width(const PdfPage& sheet) {
    for (const PdfWord& word : sheet.words) {
        if (word.text.starts_with("File:")) return (word.x_max - word.x_min) / 5;
    }
    return 0;
}

const PdfWord* word_at(const PdfPage& sheet, const std::string& text) {
    const auto found = std::find_if(sheet.words.begin(), sheet.words.end(),
                                    [&](const PdfWord& word) { return word.text == text; });
    return found == sheet.words.end() ? nullptr : &*found;
}

TEST(PdfReading, ATabStopAndALeadingMarkKeepTheirColumns) {
    TempDir dir;
    // A combining acute that opens a line has no character before it: it stays on its column.
    const std::vector<PdfPage> sheets = pdf_of(dir, "a.txt", "a\tb\n\xCC\x81z\n|z\n", {"/E0"});
    ASSERT_EQ(sheets.size(), 1U);
    const PdfPage& sheet = sheets.front();
    const double column = column_width(sheet);
    const PdfWord* a = word_at(sheet, "a");
    const PdfWord* b = word_at(sheet, "b");
    const PdfWord* mark = word_at(sheet, "\xCC\x81");
    const PdfWord* bar = word_at(sheet, "|z");
    ASSERT_TRUE(a && b && mark && bar);
    EXPECT_NEAR(b->x_min - a->x_min, 8 * column, 0.5);
    EXPECT_NEAR(mark->x_min, bar->x_min, 0.5);
}

// Points: the proportional face's widest glyph, "M", at its 10 points.
constexpr double kWidestGlyph = 10;

TEST(PdfReading, ProportionalLinesStopAtTheirHalfsMargin) {
    TempDir dir;
    std::string text;
    for (int i = 1; i <= 60; ++i) {
        // Wider than the average glyph the lines are cut for: they reach the margin.
        text += "int WIDE = MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM" +
                std::to_string(i) + "\n";
    }
    const std::vector<PdfPage> sheets = pdf_of(dir, "long.c", text, {"/M2", "/CPIP"});
    ASSERT_FALSE(sheets.empty());
    const PdfPage& sheet = sheets.front();
    // The right half begins where its header's "File:" stands, eight columns in.
    double right_half = sheet.width;
    for (const PdfWord& word : sheet.words) {
        if (word.text == "File:" && word.x_min > sheet.width / 3) right_half = word.x_min;
    }
    ASSERT_LT(right_half, sheet.width);
    right_half -= 8 * column_width(sheet);
    int on_the_left = 0;
    int on_the_right = 0;
    for (const PdfWord& word : sheet.words) {
        if (word.x_min < right_half) {
            ++on_the_left;
            // A glyph that begins before the margin prints whole, as the printer prints it:
            // it may reach into the gutter.
            EXPECT_LT(word.x_max, right_half + kWidestGlyph) << word.text;
        } else {
            ++on_the_right;
            EXPECT_LT(word.x_max, sheet.width) << word.text;
        }
    }
    EXPECT_GT(on_the_left, 40);
    EXPECT_GT(on_the_right, 40);
}

TEST(PdfReading, TheCreationDateCarriesTheRunsTimeZone) {
    const struct {
        const char* zone;
        const char* date;
    } zones[] = {
        {"UTC", "/CreationDate (D:19980105090703Z)"},
        {"EST+5", "/CreationDate (D:19980105040703-05'00')"},
    };
    for (const auto& c : zones) {
        TempDir dir;
        dir.write("a.txt", "a\n");
        std::map<std::string, std::string> environment = testing::fixed_environment(dir.path());
        environment["TZ"] = c.zone;
        const BinaryResult result =
            run_binary(dir.path(), {"/PDF", "/Oa.pdf", "a.txt"}, environment);
        ASSERT_EQ(result.status, 0) << result.standard_error;
        EXPECT_NE(dir.read("a.pdf").find(c.date), std::string::npos) << c.zone;
        EXPECT_FALSE(testing::read_pdf(dir.file("a.pdf")).empty());
    }
}

}  // namespace
}  // namespace jetlist
