// Emphasis (/K) end to end: terminal colours and faces as the printer's faces, every printed
// line beginning and ending in the set-up's face.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "support/colour_checks.h"
#include "support/expected_bytes.h"
#include "support/pdf_tools.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace jetlist {
namespace {

using testing::BinaryResult;
using testing::crlf;
using testing::header;
using testing::numbered;
using testing::run_binary;
using testing::TempDir;

using testing::kBold;
using testing::kItalic;
using testing::kMedium;
using testing::kNoUnderline;
using testing::kUnderline;
using testing::kUpright;

TEST(EmphasisEndToEnd, TerminalColoursAndFacesOfADiffPrintBoldItalicAndUnderlined) {
    TempDir dir;
    dir.write("change.diff",
              "\x1b[1mdiff --git a/x b/x\x1b[m\n"
              "\x1b[31m-old line\x1b[m\n"
              "\x1b[32m+new\tline\x1b[m\n"
              "\x1b[3;4mnote\x1b[23m still underlined\x1b[24m plain \x1b[38;5;202mcolour\n"
              "next line keeps the colour\x1b[0m\n");
    const BinaryResult result = run_binary(dir.path(), {"/K", "change.diff"});
    ASSERT_EQ(result.status, 0) << result.standard_error;
    const std::string expected =
        std::string(testing::kPortraitSetup) + header("change.diff", 1) +
        numbered(1, kBold + "diff --git a/x b/x" + kMedium + "\n") +
        numbered(2, kBold + "-old line" + kMedium + "\n") +
        numbered(3, kBold + "+new    line" + kMedium + "\n") +
        numbered(4, kItalic + kUnderline + "note" + kUpright + " still underlined" + kNoUnderline +
                        " plain " + kBold + "colour" + kMedium + "\n") +
        numbered(5, kBold + "next line keeps the colour" + kMedium + "\n") + "\f" +
        std::string(testing::kPrinterReset);
    EXPECT_EQ(dir.read("prn.out"), crlf(expected));
}

// The colours a document fills its text with, black left out.
std::vector<uint32_t> text_colours(const std::string& pdf) {
    std::vector<uint32_t> colours;
    for (const uint32_t colour : testing::pdf_fill_colours(pdf)) {
        // Plain text is filled in black, so dropping zero leaves just the emphasised pieces, in
        // the order the document gives them. Both callers rely on that order, since they compare
        // with their cases position by position.
        if (colour != 0) colours.push_back(colour);
    }
    return colours;
}

// What a screen shows white on black vanishes on paper unless it is darkened; a colour that
// reads well already stays as it is.
TEST(EmphasisEndToEnd, EveryTerminalColourPrintsReadablyOnWhitePaperInItsHue) {
    if (!testing::pdf_tools_installed()) GTEST_SKIP() << "poppler-utils or qpdf is missing";
    const struct {
        std::string sequence;
        uint32_t screen;  // the colour as a screen shows it
    } cases[] = {
        {"38;5;231", 0xFFFFFF},          // white
        {"38;2;248;248;242", 0xF8F8F2},  // a pager theme's text
        {"38;5;255", 0xEEEEEE},          // the lightest grey
        {"38;5;226", 0xFFFF00},          // yellow
        {"93", 0x806000},                // bright yellow: the palette's own for paper
        {"38:2::255:135:0", 0xFF8700},   // orange
        {"38;2;0;0;170", 0x0000AA},      // dark enough as it is
    };
    std::string text;
    // Each case ends its own colour and adds plain text, so a colour cannot run into the next line
    // and each case should yield exactly one entry.
    for (const auto& c : cases) text += "\x1b[" + c.sequence + "mcoloured\x1b[m plain\n";
    TempDir dir;
    dir.write("colours.log", text);
    const BinaryResult result = run_binary(dir.path(), {"/K", "/PDF", "/Oout.pdf", "colours.log"});
    ASSERT_EQ(result.status, 0) << result.standard_error;
    const std::vector<uint32_t> colours = text_colours(dir.file("out.pdf"));
    // This has to stop the test on a mismatch, because the loop below pairs colours[i] with
    // cases[i] and would read past the table if there were more colours than cases.
    ASSERT_EQ(colours.size(), std::size(cases));
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.sequence);
        EXPECT_GE(testing::contrast_with_white(colours[i]), 4.5);
        // A screen colour that already reaches the 4.5 contrast must arrive unchanged, as 0x0000AA
        // does; only the paler ones go on to the hue comparison, since their exact darkened value
        // is left open.
        if (testing::contrast_with_white(c.screen) >= 4.5) {
            EXPECT_EQ(colours[i], c.screen);
            continue;
        }
        const std::optional<double> screen_hue = testing::hue(c.screen);
        const std::optional<double> paper_hue = testing::hue(colours[i]);
        // White and the lightest grey have three equal channels and so no hue; darkening must not
        // tint them. Stopping here on a mismatch also keeps the dereference of paper_hue below
        // valid.
        ASSERT_EQ(paper_hue.has_value(), screen_hue.has_value());
        if (screen_hue) {
            // Darkening ends in whole channel steps, which can shift the hue slightly, hence the
            // tolerance. A plain difference is enough because the hues that get here are yellows
            // and an orange, away from red, where the hue circle wraps round.
            EXPECT_NEAR(*paper_hue, *screen_hue, 2);
        }
    }
}

// Sequences that a terminal reads as something else than faces and colours change nothing;
// the colon forms are read as terminals read them.
TEST(EmphasisEndToEnd, OnlyTheSequencesATerminalReadsAsFacesAndColoursBecomeEmphasis) {
    // The private forms with ">" or "?" contain a 4 that would underline if the marker were
    // overlooked, and the background's 5 and 1 must not be taken for faces of their own. In the
    // colon forms 4:3 underlines and 4:0 ends it, and the empty field after 38:2 is the colour
    // space. Pure red falls short of the contrast and darkens to 0xEE0000. The component 300 is
    // out of range, so that sequence is dropped and the earlier red, 0xB00000, stays in force.
    const struct {
        std::string line;
        std::string printed;
        std::vector<uint32_t> colours;  // in a PDF document
    } cases[] = {
        {"\x1b[>4;2mkey mode\x1b[>4m plain", "key mode plain", {}},
        {"\x1b[?4mprivate\x1b[?1049h plain", "private plain", {}},
        {"\x1b[48;5;1mbackground\x1b[m", "background", {}},
        {"\x1b[4:3mcurly\x1b[4:0m plain", kUnderline + "curly" + kNoUnderline + " plain", {}},
        {"\x1b[38:2::255:0:0mred\x1b[m", kBold + "red" + kMedium, {0xEE0000}},
        {"\x1b[31m\x1b[38;2;300;0;0mstill red\x1b[m", kBold + "still red" + kMedium, {0xB00000}},
    };
    std::string text;
    std::string expected = std::string(testing::kPortraitSetup) + header("codes.log", 1);
    std::vector<uint32_t> colours;
    int number = 0;
    for (const auto& c : cases) {
        text += c.line + "\n";
        expected += numbered(++number, c.printed + "\n");
        colours.insert(colours.end(), c.colours.begin(), c.colours.end());
    }
    expected += "\f" + std::string(testing::kPrinterReset);
    TempDir dir;
    dir.write("codes.log", text);
    const BinaryResult pcl = run_binary(dir.path(), {"/K", "codes.log"});
    ASSERT_EQ(pcl.status, 0) << pcl.standard_error;
    EXPECT_EQ(dir.read("prn.out"), crlf(expected));

    // Skipping leaves the test at this point, so the printer job above is checked even where the
    // PDF tools are missing.
    if (!testing::pdf_tools_installed()) GTEST_SKIP() << "poppler-utils or qpdf is missing";
    const BinaryResult pdf = run_binary(dir.path(), {"/K", "/PDF", "/Oout.pdf", "codes.log"});
    ASSERT_EQ(pdf.status, 0) << pdf.standard_error;
    EXPECT_EQ(text_colours(dir.file("out.pdf")), colours);
}

// Every printed line of a job, its line end left out.
std::vector<std::string> printed_lines(const std::string& job) {
    // Only text closed by CR LF counts as a line: "a\r\nb\r\nc" gives "a" and "b", and whatever
    // follows the last line end, such as the closing reset, is left out.
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = job.find("\r\n"); end != std::string::npos;
         end = job.find("\r\n", start)) {
        lines.push_back(job.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

// The italic is opened once and never ended, so every frame found in the job must come from the
// program closing the face before a line end and opening it again on the next piece, also across
// page breaks and in both layouts.
TEST(EmphasisEndToEnd, EveryLineBeginsAndEndsPlainAcrossCutsPagesHalvesAndManualDuplex) {
    // One italic sequence that the text never ends, over cut lines and many pages.
    std::string text = "\x1b[3m";
    for (int i = 1; i <= 200; ++i) {
        // Each line is 133 to 135 characters long: 12 for the words, one to three digits and 120
        // times "x". That is more than one printed line and no more than two in either layout, so
        // 200 source lines make 400 pieces.
        text += "italic line " + std::to_string(i) + std::string(120, 'x') + "\n";
    }
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"/K", "/M2", "long.txt"},
          std::vector<std::string>{"/K", "/DU", "/F", "long.txt"}}) {
        TempDir dir;
        dir.write("long.txt", text);
        const BinaryResult result = run_binary(dir.path(), words);
        ASSERT_EQ(result.status, 0) << result.standard_error;
        // The second word tells the two runs apart and so picks the file to read; all 400 pieces
        // are expected in that one file.
        const std::string job = dir.read(words[1] == "/M2" ? "prn.out" : "testPRN2");
        std::size_t emphasised = 0;
        for (const std::string& line : printed_lines(job)) {
            // Each line's italic text is framed on its own line; headers stay upright.
            EXPECT_EQ(count(line, kItalic), count(line, kUpright)) << line;
            if (line.find("File: long.txt") != std::string::npos) {
                EXPECT_EQ(count(line, kItalic), 0U) << line;
            }
            // Lines without italics, such as headers, are passed over. A line framed twice would
            // not be counted either, so the total below would miss it.
            if (count(line, kItalic) == 1) {
                EXPECT_TRUE(line.ends_with(kUpright)) << line;
                ++emphasised;
            }
        }
        // Every printed piece of every line is italic: each source line was cut in two.
        EXPECT_EQ(emphasised, 400U) << words[1];
    }
}

// Every reserved word prints bold: keywords, control flow, type keywords, import words.
TEST(EmphasisEndToEnd, ReservedWordsPrintBoldAndCommentsItalicInCAndPython) {
    // Reserved words also stand inside comments and strings, where they must not turn bold. The C
    // comment spans two lines, so its state has to carry over: the blanks before "continues"
    // belong to it and print italic, while the blanks before the Python "#" stay outside the
    // italic.
    TempDir dir;
    dir.write("small.c",
              "/* a comment with int inside\n"
              "   continues */\n"
              "int main(void) {\n"
              "    const char* s = \"return in a string\";\n"
              "    for (;;) return 42; // done\n"
              "}\n");
    dir.write("small.py",
              "from os import path\n"
              "def f(x):\n"
              "    # if in a comment\n"
              "    return \"while in a string\" if x else 0\n");
    const BinaryResult result = run_binary(dir.path(), {"/K", "small.c", "small.py"});
    ASSERT_EQ(result.status, 0) << result.standard_error;
    // Both files share one job: the set-up and the reset appear once, a form feed parts the files,
    // and page and line numbers start again at 1 for the second.
    const std::string expected =
        std::string(testing::kPortraitSetup) + header("small.c", 1) +
        numbered(1, kItalic + "/* a comment with int inside" + kUpright + "\n") +
        numbered(2, kItalic + "   continues */" + kUpright + "\n") +
        numbered(3, kBold + "int" + kMedium + " main(" + kBold + "void" + kMedium + ") {\n") +
        numbered(4, "    " + kBold + "const" + kMedium + " " + kBold + "char" + kMedium +
                        "* s = \"return in a string\";\n") +
        numbered(5, "    " + kBold + "for" + kMedium + " (;;) " + kBold + "return" + kMedium +
                        " 42; " + kItalic + "// done" + kUpright + "\n") +
        numbered(6, "}\n") + "\f" + header("small.py", 1) +
        numbered(1, kBold + "from" + kMedium + " os " + kBold + "import" + kMedium + " path\n") +
        numbered(2, kBold + "def" + kMedium + " f(x):\n") +
        numbered(3, "    " + kItalic + "# if in a comment" + kUpright + "\n") +
        numbered(4, "    " + kBold + "return" + kMedium + " \"while in a string\" " + kBold + "if" +
                        kMedium + " x " + kBold + "else" + kMedium + " 0\n") +
        "\f" + std::string(testing::kPrinterReset);
    EXPECT_EQ(dir.read("prn.out"), crlf(expected));
}

TEST(EmphasisEndToEnd, ACutLineGoesOnInItsCommentAndStandardInputTakesTheNamedLanguage) {
    TempDir dir;
    std::string words;
    for (int i = 0; i < 20; ++i) words += "word ";
    // The line has 105 characters: 3 to open the comment, 20 words of 5 with their blank, and 2 to
    // close it. It is cut under /M2.
    dir.write("long.c", "/* " + words + "*/\n");
    dir.write("input", "return 1; # not a comment in C\n");
    const BinaryResult cut = run_binary(dir.path(), {"/K", "/M2", "long.c"});
    ASSERT_EQ(cut.status, 0) << cut.standard_error;
    const std::string job = dir.read("prn.out");
    EXPECT_NE(job.find("   1+     " + kItalic + "ord word"), std::string::npos) << job;

    // Standard input has no file name to tell the language by, so the switch names it. In C "#"
    // starts no comment, so the text after it stays upright.
    const BinaryResult named =
        testing::run_binary_reading(dir.path(), {"/K\"c\"", "-"}, dir.file("input"));
    ASSERT_EQ(named.status, 0) << named.standard_error;
    EXPECT_NE(dir.read("prn.out").find(kBold + "return" + kMedium + " 1; # not"),
              std::string::npos);

    // A language nobody knows is said once; the file prints plain.
    const BinaryResult unknown =
        testing::run_binary_reading(dir.path(), {"/K\"klingon\"", "-"}, dir.file("input"));
    EXPECT_EQ(unknown.status, 0);
    EXPECT_EQ(unknown.standard_error,
              " source characters per line 115, source lines per page 57 \a\r\n No language is "
              "known as klingon: its files print without syntax emphasis\a\r\n");
    // The same input printed "return" in bold when read as C, so finding no bold here shows that
    // no other language was used instead.
    EXPECT_EQ(dir.read("prn.out").find(kBold), std::string::npos);
}

TEST(EmphasisEndToEnd, ATextWithNothingToEmphasiseKeepsItsBytes) {
    TempDir dir;
    dir.write("notes.txt", "plain words\n\tand a TAB\f\nafter a form feed\n");
    ASSERT_EQ(run_binary(dir.path(), {"notes.txt"}).status, 0);
    // The second run writes to prn.out again, so the plain job has to be kept before it starts.
    const std::string plain = dir.read("prn.out");
    ASSERT_EQ(run_binary(dir.path(), {"/K", "notes.txt"}).status, 0);
    EXPECT_EQ(dir.read("prn.out"), plain);
}

}  // namespace
}  // namespace jetlist
