/*
 * Draws small PDF documents into memory and checks what the poppler tools read back from them:
 * words and their boxes, page information, font names and the pixels of a rendered page. Most
 * tests turn command words into a layout, pass it with a drawing callback to one helper that
 * opens, draws, finishes and validates the document, and compare the positions found with those
 * computed from the same layout. Within a document, drawing comes first, then finishing, and only
 * then is the stream closed and its output read. The last test needs no tools and follows a write
 * failure through to the result of finishing.
 */
#include "pdf/pdf_document.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "pdf/pdf_layout.h"
#include "support/expected_bytes.h"
#include "support/memory_channel.h"
#include "support/pdf_tools.h"

namespace jetlist::printer {
namespace {

using testing::MemoryFile;
using testing::PdfWord;
using testing::settings_with;

// The trailing Z makes this UTC, so pdfinfo is expected to print it as "Mon Jan  5 09:07:03 1998
// UTC".
constexpr std::string_view kDate = "1998-01-05T09:07:03Z";
// How far DejaVu's glyph boxes, which pdftotext reports, reach below the baseline: its
// descent, in ems.
constexpr double kDejaVuDescent = 0.236;
// Glyphs are placed in thousandths of an em.
constexpr double kPlacement = 0.05;

using Drawing = std::function<void(PdfDocument&)>;

// The document's bytes, drawn on an in-memory stream.
std::string rendered(const PdfLayout& layout, const Drawing& draw,
                     const PdfInfo& info = {kDate, "src/main.c"}) {
    // The helper creates the memory file and hands it back through this pointer, which keeps the
    // output reachable after the stream is closed.
    std::shared_ptr<MemoryFile> file;
    runtime::TextStream stream = testing::writing_stream(file);
    PdfDocument::Opened pdf = PdfDocument::open(layout, stream, info);
    EXPECT_TRUE(pdf.has_value());
    // EXPECT_TRUE does not stop the function, so a failed open has to return here before the
    // document is dereferenced.
    if (!pdf) return "";
    draw(*pdf);
    // Finishing still writes to the stream, so it must come before the close. The bytes are read
    // only after both.
    EXPECT_TRUE(pdf->finish());
    EXPECT_TRUE(stream.close());
    testing::expect_valid_pdf(file->output);
    return file->output;
}

// A tool that gives no result becomes an empty list, so the failure surfaces in word() as a
// missing word instead of a bad access.
std::vector<PdfWord> words_of(const std::string& pdf) {
    return testing::pdf_words(pdf).value_or(std::vector<PdfWord>{});
}

// The first word with the text; a test fails when there is none.
PdfWord word(const std::vector<PdfWord>& words, std::string_view text) {
    // The first match wins, so a text drawn twice is checked at its earlier place in the list
    // only. ASSERT macros need a void function, hence the recorded failure and an empty word that
    // lets the caller go on.
    for (const PdfWord& found : words) {
        if (found.text == text) return found;
    }
    ADD_FAILURE() << "no word " << text;
    return {};
}

// Columns count from 0 at the left edge of the text area: column 8 starts eight column widths to
// the right of it.
double column_x(const PdfLayout& layout, int32_t column) {
    return layout.left + column * layout.column;
}

// Gives the baseline, not the top, of a row counted from 0. Values grow down the page, as the y
// values of the word boxes do.
double row_y(const PdfLayout& layout, int32_t row) {
    return layout.first_baseline + row * layout.row;
}

// A box's y_max is its lower edge, below the baseline by the descent. At font size 10, a y_max of
// 102.36 gives a baseline of 102.36 - 2.36 = 100. The constant holds for DejaVu only, so words
// from a fallback font are not measured with this.
double baseline(const PdfLayout& layout, const PdfWord& found) {
    return found.y_max - kDejaVuDescent * layout.font_size;
}

// The pixels of a box of the picture that pass the test.
int count_pixels(const testing::PdfPicture& picture, const PdfWord& box,
                 const std::function<bool(uint32_t)>& test) {
    // Samples start at the box's upper left corner and go in steps of 1, with the far edges left
    // out. A box exactly 1 high is therefore sampled along a single row, which the underline
    // checks rely on.
    int count = 0;
    for (double y = box.y_min; y < box.y_max; ++y) {
        for (double x = box.x_min; x < box.x_max; ++x) {
            if (test(picture.at(x, y))) ++count;
        }
    }
    return count;
}

// Pixels are packed as 0xRRGGBB: shift 16 takes red, 8 green and 0 blue. For 0xC00000, shift 16
// gives 192 and the others 0.
int channel(uint32_t pixel, int shift) {
    return static_cast<int>((pixel >> shift) & 0xFF);
}

// The limits accept 0xC00000 itself (192, 0, 0) but not an edge pixel blended halfway to white,
// about (223, 127, 127), so counts cover the solid part of a stroke.
bool reddish(uint32_t pixel) {
    return channel(pixel, 16) > 150 && channel(pixel, 8) < 100 && channel(pixel, 0) < 100;
}

// Accepts black and dark neutral tones. The red of the tests fails on its first channel, 192, and
// white fails there too.
bool dark_grey(uint32_t pixel) {
    return channel(pixel, 16) < 100 && std::abs(channel(pixel, 16) - channel(pixel, 8)) < 10 &&
           std::abs(channel(pixel, 16) - channel(pixel, 0)) < 10;
}

// An exact match: the faintest tint already counts as ink.
bool white(uint32_t pixel) {
    return pixel == 0xFFFFFF;
}

// Skipping in SetUp keeps the test body from running, so the tests may call the three tools
// without checking again.
class PdfDocumentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!testing::pdf_tools_installed()) {
            GTEST_SKIP() << "pdftotext, pdfinfo or pdffonts is missing (Debian package "
                            "poppler-utils)";
        }
    }
};

TEST_F(PdfDocumentTest, EverySheetIsAPageOfTheLayoutsSizeWithTheDateAndTitle) {
    const PdfLayout layout = pdf_layout(settings_with({"/PA", "/L"}));
    const Drawing three_sheets = [](PdfDocument& pdf) {
        pdf.show(0, 8, "first");
        pdf.end_sheet();
        pdf.end_sheet();  // nothing shown: still a page
        // No end_sheet follows the last text. Two calls and three expected pages mean that
        // finishing must complete the sheet still open.
        pdf.show(0, 8, "third");
    };
    const std::string pdf = rendered(layout, three_sheets);
    const std::string info = testing::pdf_info(pdf).value_or("");
    EXPECT_NE(info.find("Pages:           3\n"), std::string::npos) << info;
    // A4 is 595.28 by 841.89 points, and landscape puts the long side first.
    EXPECT_NE(info.find("Page size:       841.89 x 595.28 pts"), std::string::npos) << info;
    EXPECT_NE(info.find("Title:           src/main.c\n"), std::string::npos) << info;
    EXPECT_NE(info.find("CreationDate:    Mon Jan  5 09:07:03 1998 UTC\n"), std::string::npos)
        << info;
    const std::vector<PdfWord> words = words_of(pdf);
    EXPECT_EQ(word(words, "third").page, 3);

    // The same run gives the same bytes.
    EXPECT_EQ(rendered(layout, three_sheets), pdf);
    // A document with nothing on it is one empty page; a title that is not UTF-8 shows
    // U+FFFD where its bytes were not.
    const std::string empty = rendered(layout, [](PdfDocument&) {}, {"", "caf\xe9.c"});
    const std::string empty_info = testing::pdf_info(empty).value_or("");
    EXPECT_NE(empty_info.find("Pages:           1\n"), std::string::npos) << empty_info;
    EXPECT_NE(empty_info.find("Title:           caf\xef\xbf\xbd.c\n"), std::string::npos)
        << empty_info;
    // An empty date leaves the entry out altogether instead of writing an empty one.
    EXPECT_EQ(empty_info.find("CreationDate:"), std::string::npos) << empty_info;
}

TEST_F(PdfDocumentTest, GlyphsStandOnTheColumnsAndRowsOfTheLayout) {
    for (const std::vector<std::string_view>& words : {std::vector<std::string_view>{"/CPI16"},
                                                       {"/L", "/CPI20", "/S"},
                                                       {"/PL", "/CPI10", "/DARK"}}) {
        const PdfLayout layout = pdf_layout(settings_with(words));
        const std::vector<PdfWord> found = words_of(rendered(layout, [](PdfDocument& pdf) {
            // The eight leading spaces take columns 0 to 7, so "File:" is expected at column 8
            // although the run was shown at column 0.
            pdf.show(0, 0, "        File:");
            pdf.show(2, 3, "1");
            pdf.show(40, 60, "far");
        }));
        const PdfWord file = word(found, "File:");
        EXPECT_NEAR(file.x_min, column_x(layout, 8), kPlacement) << words[0];
        EXPECT_NEAR(baseline(layout, file), row_y(layout, 0), kPlacement) << words[0];
        EXPECT_NEAR(word(found, "1").x_min, column_x(layout, 3), kPlacement) << words[0];
        // A place far from the origin exposes errors that add up: a column width wrong by 0.001
        // would be off by 0.06 at column 60, more than kPlacement allows.
        const PdfWord far = word(found, "far");
        EXPECT_NEAR(far.x_min, column_x(layout, 60), kPlacement) << words[0];
        // Three glyphs of one column each fill columns 60 to 62, so the box ends where column 63
        // starts.
        EXPECT_NEAR(far.x_max, column_x(layout, 63), kPlacement) << words[0];
        EXPECT_NEAR(baseline(layout, far), row_y(layout, 40), kPlacement) << words[0];
    }
}

TEST_F(PdfDocumentTest, CharactersComeBackAsThemselvesEachInItsColumns) {
    const PdfLayout layout = pdf_layout(settings_with({"/CPI12"}));
    const std::vector<PdfWord> found = words_of(rendered(layout, [](PdfDocument& pdf) {
        pdf.show(2, 10, "caf\xc3\xa9 \xe2\x82\xac \xce\xbb \xd0\xaf");  // café € λ Я
        pdf.show(3, 10, "\xe4\xb8\xad\xe6\x96\x87 wide");               // 中文: four columns
        pdf.show(4, 10, "e\xcc\x81 mark");  // a combining acute on the e: no column of its own
        pdf.show(5, 10, "\xcd\xb8 none");   // U+0378, in no font: the box, one column
    }));
    // Columns count characters, not bytes: "café" is five bytes but takes columns 10 to 13, the
    // space 14, and so the euro sign stands at 15, λ at 17 and Я at 19.
    EXPECT_NEAR(word(found, "caf\xc3\xa9").x_min, column_x(layout, 10), kPlacement);
    EXPECT_NEAR(word(found, "\xe2\x82\xac").x_min, column_x(layout, 15), kPlacement);
    EXPECT_NEAR(word(found, "\xce\xbb").x_min, column_x(layout, 17), kPlacement);
    EXPECT_NEAR(word(found, "\xd0\xaf").x_min, column_x(layout, 19), kPlacement);
    // Wide characters advance by their two columns each: a reader takes them for one word.
    EXPECT_NEAR(word(found, "\xe4\xb8\xad\xe6\x96\x87").x_min, column_x(layout, 10), kPlacement);
    EXPECT_NEAR(word(found, "\xe4\xb8\xad\xe6\x96\x87").x_max, column_x(layout, 14), kPlacement);
    EXPECT_NEAR(word(found, "wide").x_min, column_x(layout, 15), kPlacement);
    // The e and its combining accent share column 10 and the space takes 11. Were the accent given
    // a column, "mark" would start at 13.
    EXPECT_NEAR(word(found, "mark").x_min, column_x(layout, 12), kPlacement);
    EXPECT_NEAR(word(found, "none").x_min, column_x(layout, 12), kPlacement);
}

TEST_F(PdfDocumentTest, TheFaceFollowsWeightSlantAndPitchAndOthersFillIn) {
    const PdfLayout plain = pdf_layout(settings_with({}));
    PdfLayout italic = plain;
    // Set on the layout directly, which gives an oblique fixed-pitch face; the other oblique case
    // below is a proportional one.
    italic.italic = true;
    const struct {
        PdfLayout layout;
        std::string_view face;
    } cases[] = {
        {plain, "DejaVuSansMono"},
        {pdf_layout(settings_with({"/DARK"})), "DejaVuSansMono-Bold"},
        {italic, "DejaVuSansMono-Oblique"},
        {pdf_layout(settings_with({"/CPIP"})), "DejaVuSans"},
        {pdf_layout(settings_with({"/CPIPI", "/DARK"})), "DejaVuSans-BoldOblique"},
    };
    for (const auto& face : cases) {
        const std::string fonts = testing::pdf_fonts(rendered(face.layout, [](PdfDocument& pdf) {
                                      pdf.show(2, 10, "int main(void) \xe4\xb8\xad");
                                  })).value_or("");
        // An embedded subset is listed with a tag and a plus sign before its font name. The
        // closing space makes the match exact: without it "DejaVuSansMono" would also accept
        // "DejaVuSansMono-Bold".
        const std::regex named("\\+" + std::string(face.face) + " ");
        EXPECT_TRUE(std::regex_search(fonts, named)) << face.face << "\n" << fonts;
        // 中 comes from a font that has it.
        EXPECT_TRUE(std::regex_search(fonts, std::regex("\\+(?!DejaVu)\\S+ "))) << face.face << "\n"
                                                                                << fonts;
    }
}

TEST_F(PdfDocumentTest, AProportionalRunTakesTheFacesAdvancesAndASpaceAColumn) {
    const PdfLayout layout = pdf_layout(settings_with({"/CPIP"}));
    const std::vector<PdfWord> found =
        words_of(rendered(layout, [](PdfDocument& pdf) { pdf.show(2, 3, "1      MMMM iiii"); }));
    const PdfWord wide = word(found, "MMMM");
    // Measured from the end of the digit and not from a grid column, because glyphs here advance
    // by their own widths while each of the six spaces still takes one layout column.
    EXPECT_NEAR(wide.x_min, word(found, "1").x_max + 6 * layout.column, kPlacement);
    EXPECT_NEAR(word(found, "iiii").x_min, wide.x_max + layout.column, kPlacement);
    // The face's own advances: M is far wider than i.
    EXPECT_GT(wide.x_max - wide.x_min, 2 * (word(found, "iiii").x_max - word(found, "iiii").x_min));
}

TEST_F(PdfDocumentTest, ATitleInAnyScriptAndManyDistinctCharactersComeBack) {
    const PdfLayout layout = pdf_layout(settings_with({}));
    // Five hundred distinct CJK characters on a sheet, and the characters whose glyph
    // codes hold a parenthesis, a backslash or a carriage return byte.
    std::string ideographs;
    for (char32_t code_point = 0x4E00; code_point < 0x4E00 + 500; ++code_point) {
        // Builds the three-byte UTF-8 form, which holds for the whole range used here: U+4E00
        // becomes E4 B8 80.
        ideographs += static_cast<char>(0xE0 | (code_point >> 12));
        ideographs += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        ideographs += static_cast<char>(0x80 | (code_point & 0x3F));
    }
    const std::string bytes =
        rendered(layout,
                 [&](PdfDocument& pdf) {
                     for (std::size_t row = 0; row < 10; ++row) {
                         // 150 bytes are 50 characters of three bytes, so no cut splits a
                         // character, and ten rows use up all 1500 bytes.
                         pdf.show(static_cast<int32_t>(row), 0,
                                  std::string_view(ideographs).substr(row * 150, 150));
                     }
                     // In DejaVu Sans Mono, the codes of E, F, y and * are 0028, 0029, 005C and
                     // 000D.
                     pdf.show(11, 0, "(EFy*) \\x");
                 },
                 {kDate, "\xd0\xaf caf\xc3\xa9 \xe4\xb8\xad.c"});
    const std::string info = testing::pdf_info(bytes).value_or("");
    EXPECT_NE(info.find("Title:           \xd0\xaf caf\xc3\xa9 \xe4\xb8\xad.c\n"),
              std::string::npos)
        << info;
    const std::vector<PdfWord> words = words_of(bytes);
    std::string read;
    for (const PdfWord& found : words) {
        // Leaves out the two words of row 11 by their first character, so that only the ideographs
        // are joined, in row order, for the comparison.
        if (found.page == 1 && found.text.front() != '(' && found.text.front() != '\\') {
            read += found.text;
        }
    }
    EXPECT_EQ(read, ideographs);
    EXPECT_NEAR(word(words, "(EFy*)").x_min, column_x(layout, 0), kPlacement);
    EXPECT_NEAR(word(words, "\\x").x_min, column_x(layout, 7), kPlacement);
}

TEST_F(PdfDocumentTest, EmphasisedStretchesTakeTheirFacesOnTheColumnGrid) {
    PdfLayout oblique = pdf_layout(settings_with({"/CPI12"}));
    oblique.italic = true;
    const struct {
        PdfLayout layout;
        std::vector<std::string_view> faces;  // of plain, bold, italic and bold italic text
    } cases[] = {
        {pdf_layout(settings_with({"/CPI12"})),
         {"DejaVuSansMono", "DejaVuSansMono-Bold", "DejaVuSansMono-Oblique",
          "DejaVuSansMono-BoldOblique"}},
        {pdf_layout(settings_with({"/L", "/CPI20", "/DARK"})),
         {"DejaVuSansMono-Bold", "DejaVuSansMono-BoldOblique"}},
        {oblique, {"DejaVuSansMono-Oblique", "DejaVuSansMono-BoldOblique"}},
        {pdf_layout(settings_with({"/CPIP"})),
         {"DejaVuSans", "DejaVuSans-Bold", "DejaVuSans-Oblique", "DejaVuSans-BoldOblique"}},
    };
    for (const auto& face : cases) {
        const std::string bytes = rendered(face.layout, [](PdfDocument& pdf) {
            pdf.show(2, 0, "plain");
            pdf.show(2, 10, "bold \xe4\xb8\xad 1", {.bold = true});  // 中 from a fallback
            pdf.show(2, 20, "italic", {.italic = true});
            pdf.show(2, 30, "both", {.bold = true, .italic = true, .underline = true});
            // Plain text after the emphasised stretches must return to the first face; the font
            // count below would show an extra one.
            pdf.show(3, 0, "plain");
        });
        const std::string fonts = testing::pdf_fonts(bytes).value_or("");
        for (const std::string_view name : face.faces) {
            EXPECT_TRUE(std::regex_search(fonts, std::regex("\\+" + std::string(name) + " ")))
                << name << "\n"
                << fonts;
        }
        // pdffonts prints two heading lines and then one line per font. Four faces plus the one
        // fallback font for 中 make five, so seven line ends are expected. A layout that is already
        // bold or oblique has two faces, as asking for that style again adds none.
        EXPECT_EQ(std::count(fonts.begin(), fonts.end(), '\n') - 2,
                  static_cast<std::ptrdiff_t>(face.faces.size()) + 1)
            << fonts;
        const std::vector<PdfWord> words = words_of(bytes);
        // "plain" is drawn on rows 2 and 3; word() returns the first, which is why row 2 is right
        // for all four texts.
        for (const auto& [text, column] : std::map<std::string, int32_t>{
                 {"plain", 0}, {"bold", 10}, {"italic", 20}, {"both", 30}}) {
            EXPECT_NEAR(word(words, text).x_min, column_x(face.layout, column), 1) << text;
            EXPECT_NEAR(baseline(face.layout, word(words, text)), row_y(face.layout, 2), 1) << text;
        }
        // With proportional glyphs only the start of a stretch lies on the grid. The checks below
        // look inside and at the end of stretches: "bold " takes columns 10 to 14, 中 15 and 16,
        // the space 17, and "1" stands at 18.
        if (face.layout.proportional) continue;
        EXPECT_NEAR(word(words, "\xe4\xb8\xad").x_min, column_x(face.layout, 15), 1);
        EXPECT_NEAR(word(words, "1").x_min, column_x(face.layout, 18), 1);
        EXPECT_NEAR(word(words, "italic").x_max, column_x(face.layout, 26), 1);
        EXPECT_NEAR(word(words, "both").x_max, column_x(face.layout, 34), 1);
    }
}

TEST_F(PdfDocumentTest, AColouredStretchIsFilledInItsColourAndUnderlinedInIt) {
    const PdfLayout layout = pdf_layout(settings_with({"/CPI10"}));
    const std::string bytes = rendered(layout, [](PdfDocument& pdf) {
        pdf.show(2, 0, "red", {.underline = true, .colour = 0xC00000});
        pdf.show(2, 10, "black");
        pdf.show(4, 0, "under", {.underline = true});
        pdf.show(4, 10, "bold", {.bold = true, .colour = 0xC00000});
    });
    const testing::PdfPicture picture = testing::drawn_first_page(bytes);
    // SetUp does not look for pdftoppm, so an empty picture is the sign that it is missing.
    if (picture.rgb.empty()) GTEST_SKIP() << "pdftoppm is missing (Debian package poppler-utils)";
    const std::vector<PdfWord> words = words_of(bytes);
    EXPECT_GT(count_pixels(picture, word(words, "red"), reddish), 10);
    EXPECT_GT(count_pixels(picture, word(words, "bold"), reddish), 10);
    // Black again after the colour.
    EXPECT_EQ(count_pixels(picture, word(words, "black"), reddish), 0);
    EXPECT_GT(count_pixels(picture, word(words, "black"), dark_grey), 10);
    // The underline a tenth of an em below the baseline, across the stretch and only there.
    const double depth = 0.1 * layout.font_size;
    // Gives a strip 1 high at the depth of the underline, drawn in by 1 at both ends to keep clear
    // of its edges. None of the four words has a descender, so ink in the strip can only come from
    // an underline.
    const auto line_under = [&](std::string_view text) {
        PdfWord line = word(words, text);
        line.y_min = row_y(layout, text == "red" || text == "black" ? 2 : 4) + depth;
        line.y_max = line.y_min + 1;
        line.x_min += 1;
        line.x_max -= 1;
        return line;
    };
    const auto any = [](uint32_t) { return true; };
    // Counting with a test that accepts every pixel gives the size of the strip, so equality means
    // the line runs through it without a gap.
    EXPECT_EQ(count_pixels(picture, line_under("red"), reddish),
              count_pixels(picture, line_under("red"), any));
    EXPECT_EQ(count_pixels(picture, line_under("under"), dark_grey),
              count_pixels(picture, line_under("under"), any));
    EXPECT_EQ(count_pixels(picture, line_under("black"), white),
              count_pixels(picture, line_under("black"), any));
    EXPECT_EQ(count_pixels(picture, line_under("bold"), reddish), 0);
}

TEST_F(PdfDocumentTest, PlainTextAndWhatAPdfDoesNotShowLeaveTheBytesAsTheyWere) {
    const PdfLayout layout = pdf_layout(settings_with({}));
    const auto drawing = [](const Emphasis& emphasis) {
        // The emphasis is copied into the returned callback, which therefore does not depend on
        // the argument's lifetime.
        return [emphasis](PdfDocument& pdf) {
            pdf.show(0, 8, "int main(void) \xe4\xb8\xad");
            pdf.show(1, 8, "return 0;", emphasis);
            pdf.end_sheet();
            pdf.show(0, 8, "}", emphasis);
        };
    };
    const std::string plain = rendered(layout, drawing({}));
    // Black and the bold a monochrome printer would give colour.
    EXPECT_EQ(rendered(layout, drawing({.colour = 0, .colour_prints_bold = true})), plain);
    // 0x000001 looks black but is not the default 0, so it must be written as a colour and change
    // the bytes.
    EXPECT_NE(rendered(layout, drawing({.colour = 1})), plain);
}

// A destination that fails in the middle of the document loses it: finishing gives the
// destination's failure, named by it, not one of the document's own.
TEST(PdfDocument, FinishGivesTheFailureOfADestinationThatFailedMidDocument) {
    const PdfLayout layout = pdf_layout(settings_with({}));
    auto file = std::make_shared<MemoryFile>();
    // Built by hand instead of through the helper so that the stream carries a name the error can
    // be checked against.
    runtime::TextStream stream(std::make_unique<testing::MemoryChannel>(file),
                               platform::OpenMode::write, "out.pdf");
    PdfDocument::Opened pdf = PdfDocument::open(layout, stream, {kDate, std::nullopt});
    ASSERT_TRUE(pdf.has_value());
    pdf->show(2, 10, "text");
    pdf->end_sheet();
    // Flushing while writes still succeed puts the failure after the start of the document: what
    // was written so far has gone out, and only later output is refused.
    ASSERT_TRUE(stream.flush());
    file->fail_writes = true;
    pdf->show(2, 10, "more");
    // Nothing is checked after show(), which may meet the failure or only buffer its text; the
    // result of finishing has to report it either way.
    const platform::Outcome finished = pdf->finish();
    ASSERT_FALSE(finished);
    EXPECT_EQ(finished.error().action, platform::Action::write);
    EXPECT_EQ(finished.error().name, "out.pdf");
    // Compares the whole error with the one the stream recorded, so a replaced or reworded failure
    // would not pass.
    EXPECT_EQ(finished.error(), stream.failure());
}

}  // namespace
}  // namespace jetlist::printer
