// Greenbar bands (/GB) end to end: the PCL job's bytes, and the PDF's pages read back.
#include <gtest/gtest.h>

#include <regex>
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
using testing::source_lines;

using testing::BinaryResult;
using testing::pale;
using testing::PdfPage;
using testing::PdfWord;
using testing::run_binary;
using testing::TempDir;
using testing::word_on;

// A shaded band of three rows at 6 lines per inch across a letter page's 8 inches: the cursor
// kept, moved up to the band's top, the rectangle filled with a 10% shade, the cursor back.
const std::string kBand = "\x1b&f0S\x1b&a-90V\x1b*c5760H\x1b*c360V\x1b*c10G\x1b*c2P\x1b&f1S";
const std::string kReset(testing::kPrinterReset);
const std::string kSetup(testing::kPortraitSetup);

// Printed lines, a band in front of every other three of them from the page's first line.
std::string banded_body(int first, int last, const std::string& band,
                        std::string_view after_line = "") {
    std::string printed;
    for (int i = first; i <= last; ++i) {
        if ((i - first) % 6 == 3) printed += band;
        printed += numbered(i, "line " + std::to_string(i) + "\n");
        // Goes between lines only; a caller that wants the extra row after the last line adds it
        // itself.
        if (i < last) printed += after_line;
    }
    return printed;
}

TEST(GreenbarEndToEnd, BandsBeginOnEveryPagesBodyAndGoWithTheirPagesThroughManualDuplex) {
    TempDir dir;
    dir.write("a.txt", source_lines(1, 64));  // 57 lines on the first page, 7 on the second
    const BinaryResult result = run_binary(dir.path(), {"/GB", "/DU", "/F", "a.txt"});
    ASSERT_EQ(result.status, 0) << result.standard_error;
    const std::string page1 = header("a.txt", 1) + banded_body(1, 57, kBand);
    const std::string page2 = "\f" + header("a.txt", 2) + banded_body(58, 64, kBand);
    EXPECT_EQ(dir.read("testPRN"), crlf(kSetup + page1 + page2 + "\f" + kReset));
    EXPECT_EQ(dir.read("oddPRN"), crlf(kSetup + page1));
    EXPECT_EQ(dir.read("evenPRN"), crlf(page2));
}

TEST(GreenbarEndToEnd, DoubleSpacedBandsHoldTheirEmptyRowsAndEachHalfHasItsOwn) {
    TempDir dir;
    dir.write("a.txt", source_lines(1, 10));
    dir.write("b.txt", source_lines(1, 50));  // 42 lines in the left half, 8 in the right
    const BinaryResult spaced = run_binary(dir.path(), {"/GB", "/D", "/F", "a.txt"});
    ASSERT_EQ(spaced.status, 0) << spaced.standard_error;
    // Three double-spaced lines take six rows, so the height doubles from 360 to 720 decipoints,
    // at 120 a row. The upward move stays 90.
    const std::string tall_band =
        "\x1b&f0S\x1b&a-90V\x1b*c5760H\x1b*c720V\x1b*c10G\x1b*c2P\x1b&f1S";
    EXPECT_EQ(dir.read("testPRN"), crlf(kSetup + header("a.txt", 1) +
                                        banded_body(1, 10, tall_band, "\n") + "\n\f" + kReset));

    // Writes testPRN again in the same directory, so the check of the first run has to come before
    // this.
    const BinaryResult two_up = run_binary(dir.path(), {"/GB", "/M2", "/F", "b.txt"});
    ASSERT_EQ(two_up.status, 0) << two_up.standard_error;
    // A half is 80 columns of 432/7200 inch wide.
    const std::string half_band =
        "\x1b&f0S\x1b&a-90V\x1b*c3456H\x1b*c360V\x1b*c10G\x1b*c2P\x1b&f1S";
    // The escape character and the 9 are separate literals because a hex escape takes in every hex
    // digit that follows it. Columns 82 to 161 are 80 wide, as are 0 to 79 on the left, with two
    // columns between the halves.
    const std::string to_right =
        "\x1b"
        "9\x1b&a82L\x1b&a161M\x1b&a0R\x1b&a82C";
    EXPECT_EQ(dir.read("testPRN"),
              crlf("\x1b&l1O\x1b(s16.5H\x1b&a79M" + header("b.txt", 1) +
                   banded_body(1, 42, half_band) + to_right + header("b.txt", 2) +
                   banded_body(43, 50, half_band) + "\x1b&a0L\x1b&a79M\x1b&a0C\f" + kReset));
}

TEST(GreenbarEndToEnd, TheBandsAreAllThatChangesInTheJob) {
    TempDir dir;
    // Brings together what can disturb the row count: a tab, a form feed in mid-file, a line of
    // 300 characters that has to be cut or wrapped, and the text that /BMARK looks for.
    dir.write("a.c", "int main(void) {\n\treturn 0; /* done */\n}\n" + source_lines(4, 30) + "\f" +
                         source_lines(31, 40) + std::string(300, 'x') + "\nMARK\n" +
                         source_lines(43, 80));
    // The move and the rectangle's size may be any number, as they vary with the layout; the shade
    // and the order of the commands are fixed.
    static const std::regex kAnyBand(
        "\x1b&f0S\x1b&a-[0-9.]+V\x1b\\*c[0-9.]+H\x1b\\*c[0-9.]+V"
        "\x1b\\*c10G\x1b\\*c2P\x1b&f1S");
    // The first set names its type because the loop deduces the element type from it; the bare
    // braces after it could not supply one.
    for (const std::vector<std::string>& words : {std::vector<std::string>{},
                                                  {"/D"},
                                                  {"/K"},
                                                  {"/S", "/CPI20"},
                                                  {"/M2", "/cpip"},
                                                  {"/M4", "/D"},
                                                  {"/BMARK", "/N", "/L"}}) {
        std::vector<std::string> plain_words = words;
        plain_words.insert(plain_words.end(), {"/F", "a.c"});
        ASSERT_EQ(run_binary(dir.path(), plain_words).status, 0);
        // Has to be read before the next run, which writes the same file. From here on the word
        // list gains /GB and is no longer the plain one.
        const std::string plain = dir.read("testPRN");
        plain_words.insert(plain_words.begin(), "/GB");
        ASSERT_EQ(run_binary(dir.path(), plain_words).status, 0);
        const std::string banded = dir.read("testPRN");
        const std::string label = ::testing::PrintToString(words);
        // Without this, a run in which /GB did nothing would pass the comparison below.
        EXPECT_NE(banded, plain) << label;
        EXPECT_EQ(std::regex_replace(banded, kAnyBand, ""), plain) << label;
        // Every band opens a row, before its text.
        for (auto it = std::sregex_iterator(banded.begin(), banded.end(), kAnyBand);
             it != std::sregex_iterator(); ++it) {
            // The two bytes before a match must be the line ending of the row above; a band sent
            // after a line's number or part of its text would show other bytes here.
            EXPECT_EQ(banded.substr(static_cast<std::size_t>(it->position()) - 2, 2), "\r\n")
                << label;
        }
    }
}

// The pixel a few points right of the word, in the middle of its row.
uint32_t beside(const testing::PdfPicture& picture, const PdfWord& word) {
    // This shows the background only where nothing is printed to the right of the word, which is
    // why the test's source lines are one word each.
    return picture.at(word.x_max + 6, (word.y_min + word.y_max) / 2);
}

TEST(GreenbarEndToEnd, APdfFillsEveryOtherBandPaleBehindTextThatStaysWhereItWas) {
    if (!testing::pdf_tools_installed()) GTEST_SKIP() << "poppler-utils is missing";
    TempDir dir;
    std::string text;
    for (int i = 1; i <= 50; ++i) text += "text-" + std::to_string(i) + "\n";
    dir.write("a.txt", text);
    constexpr uint32_t kWhite = 0xFFFFFF;
    for (const std::vector<std::string>& layout :
         {std::vector<std::string>{}, {"/M2"}, {"/D", "/L"}}) {
        std::vector<std::string> words = layout;
        words.insert(words.end(), {"/PDF", "/Oplain.pdf", "a.txt"});
        ASSERT_EQ(run_binary(dir.path(), words).status, 0);
        words.insert(words.begin(), "/GB");
        // Counted from the end, the output option is second to last whatever the layout adds in
        // front. For /M2 the list is now /GB, /M2, /PDF, /Oplain.pdf, a.txt, and index 5 - 2 = 3
        // is replaced.
        words[words.size() - 2] = "/Obanded.pdf";
        ASSERT_EQ(run_binary(dir.path(), words).status, 0);
        const std::string label = ::testing::PrintToString(layout);

        // Every word stands where it stood.
        const std::vector<PdfPage> plain = testing::read_pdf(dir.file("plain.pdf"));
        const std::vector<PdfPage> banded = testing::read_pdf(dir.file("banded.pdf"));
        ASSERT_EQ(banded.size(), plain.size()) << label;
        for (std::size_t page = 0; page < plain.size(); ++page) {
            // Equal counts let the loop pair words by index, and show that the bands add no text
            // of their own.
            ASSERT_EQ(banded[page].words.size(), plain[page].words.size()) << label;
            for (std::size_t i = 0; i < plain[page].words.size(); ++i) {
                const PdfWord& was = plain[page].words[i];
                const PdfWord& is = banded[page].words[i];
                EXPECT_EQ(is.text, was.text) << label;
                EXPECT_NEAR(is.x_min, was.x_min, 0.01) << label << " " << was.text;
                EXPECT_NEAR(is.y_min, was.y_min, 0.01) << label << " " << was.text;
            }
        }

        // Lines 1 to 3 plain, 4 to 6 shaded, 7 to 9 plain, ...; the header white; with /M2
        // the right half's first line is 43 and its own bands begin there.
        const testing::PdfPicture picture = testing::drawn_first_page(dir.read("banded.pdf"));
        const PdfPage& first = banded.front();
        const PdfWord first_line = word_on(first, "text-1");
        EXPECT_EQ(picture.at(first_line.x_max + 6, first_line.y_min - 6), kWhite) << label;
        for (const int line : {2, 5, 8, 11}) {
            const uint32_t pixel = beside(picture, word_on(first, "text-" + std::to_string(line)));
            EXPECT_EQ(pale(pixel), line % 6 == 5) << label << " line " << line << " " << pixel;
            // Not being pale does not by itself mean white, so the plain rows are compared
            // exactly.
            if (line % 6 != 5) {
                EXPECT_EQ(pixel, kWhite) << label << " line " << line;
            }
        }
        if (layout == std::vector<std::string>{"/M2"}) {
            EXPECT_EQ(beside(picture, word_on(first, "text-44")), kWhite) << label;
            EXPECT_TRUE(pale(beside(picture, word_on(first, "text-47")))) << label;
        }
        EXPECT_EQ(beside(testing::drawn_first_page(dir.read("plain.pdf")),
                         word_on(plain.front(), "text-5")),
                  kWhite)
            << label;
    }
}

}  // namespace
}  // namespace jetlist
