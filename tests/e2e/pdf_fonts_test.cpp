// The fonts of a PDF listing on machines with other fonts than the development machines: a
// face that is not installed, a colour-emoji font, no font at all. Each run sees only the
// fonts its own fontconfig configuration lists (the files as Debian installs them).
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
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

const std::string kDejaVuMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
const std::string kDejaVuMonoBold = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";
const std::string kDroidFallback = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";
const std::string kColourEmoji = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
const std::string kSymbola = "/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf";
// fontconfig's rules that make up a face a font lacks: bolder, or slanted.
const std::string kSyntheticRules = "/etc/fonts/conf.d/90-synthetic.conf";

// As standard error shows them, with carriage returns.
const std::string kNoFontMessage =
    "\a\r\n No font for the PDF was found: fontconfig knows no font of TrueType outlines - "
    "program aborted!\a\r\n";
const std::string kNoLatinMessage =
    "\a\r\n No font that fontconfig knows draws Latin letters: the PDF shows them as "
    "boxes\a\r\n";

// The fixed environment with a fontconfig configuration of its own in the directory: the font
// files linked into it, and its rules for made-up faces if asked for.
std::map<std::string, std::string> with_fonts(const TempDir& dir,
                                              const std::vector<std::string>& fonts,
                                              bool synthetic_faces = false) {
    std::filesystem::create_directory(dir.file("fonts"));
    for (const std::string& font : fonts) {
        std::filesystem::create_symlink(
            font, dir.file("fonts/" + std::filesystem::path(font).filename().string()));
    }
    std::string configuration = "<?xml version=\"1.0\"?>\n<fontconfig>\n<dir>" + dir.file("fonts") +
                                "</dir>\n<cachedir>" + dir.file("cache") + "</cachedir>\n";
    if (synthetic_faces) configuration += "<include>" + kSyntheticRules + "</include>\n";
    dir.write("fonts.conf", configuration + "</fontconfig>\n");
    std::map<std::string, std::string> environment = testing::fixed_environment(dir.path());
    environment["FONTCONFIG_FILE"] = dir.file("fonts.conf");
    return environment;
}

std::string font_of(const std::vector<testing::PdfSpan>& spans, const std::string& text) {
    for (const testing::PdfSpan& span : spans) {
        if (span.text.find(text) != std::string::npos) return span.font;
    }
    return "";
}

// The first page's text as pdftotext reads it, without blanks (it takes each wide character
// for a word of its own).
std::string page_text(const std::string& path) {
    const std::vector<PdfPage> pages = testing::read_pdf(path);
    if (pages.empty()) return "";
    std::string text;
    for (const std::string& line : testing::pdf_lines(pages.front(), 0, pages.front().width)) {
        for (const char byte : line) {
            if (byte != ' ') text += byte;
        }
    }
    return text;
}

// Without DejaVu's oblique faces (Debian's fonts-dejavu-extra), a comment is still slanted:
// the regular face drawn with a slanted text matrix, as fontconfig says, on the same columns.
TEST(PdfFonts, AnObliqueFaceThatIsNotInstalledIsMadeUpFromTheRegularOne) {
    TempDir dir;
    dir.write("small.c", "/* a comment */\nint main(void) { return 0; } // done\n");
    const auto environment = with_fonts(dir, {kDejaVuMono, kDejaVuMonoBold}, true);
    const BinaryResult result =
        testing::run_binary(dir.path(), {"/K", "/PDF", "/Oout.pdf", "small.c"}, environment);
    ASSERT_EQ(result.status, 0) << result.standard_error;
    const std::string pdf = testing::read_file(dir.file("out.pdf"));
    const std::optional<std::string> uncompressed = testing::pdf_uncompressed(pdf);
    ASSERT_TRUE(uncompressed);
    // The comment on row 1 and the one after "}" on row 2, each from its own column.
    EXPECT_NE(uncompressed->find("1 0 0.2 1 "), std::string::npos);
    std::size_t slanted = 0;
    for (std::size_t at = uncompressed->find(" Tm\n"); at != std::string::npos;
         at = uncompressed->find(" Tm\n", at + 1)) {
        ++slanted;
    }
    EXPECT_EQ(slanted, 2U);
    const std::vector<testing::PdfSpan> spans = testing::pdf_spans(dir.file("out.pdf"));
    EXPECT_NE(font_of(spans, "/* a comment */").find("DejaVuSansMono"), std::string::npos);

    ASSERT_EQ(
        testing::run_binary(dir.path(), {"/PDF", "/Oplain.pdf", "small.c"}, environment).status, 0);
    testing::expect_same_columns(dir.file("out.pdf"), dir.file("plain.pdf"));
}

// A font a PDF cannot embed (colour bitmaps) is passed over for the next fallback; a character
// no usable font draws is the missing-glyph box, and reads back as itself.
struct FallbackCase {
    std::string name;
    std::vector<std::string> fonts;
    std::string emoji_font;  // the font the emoji take; empty: the box
};

TEST(PdfFonts, AFontThatCannotBeEmbeddedIsPassedOverAndTheDocumentStaysWhole) {
    const std::vector<FallbackCase> cases = {
        {"colour emoji only", {kDejaVuMono, kColourEmoji}, ""},
        {"colour emoji and outlines", {kDejaVuMono, kColourEmoji, kSymbola}, "Symbola"},
    };
    // Two emoji, and a code point that no font has (plane 15, private use).
    const std::string text = "party \xF0\x9F\x8E\x89\xF0\x9F\x91\x8D and \xF3\xB0\x80\x80 end\n";
    for (const FallbackCase& test : cases) {
        SCOPED_TRACE(test.name);
        TempDir dir;
        dir.write("e.txt", text);
        const BinaryResult result = testing::run_binary(dir.path(), {"/PDF", "/Oe.pdf", "e.txt"},
                                                        with_fonts(dir, test.fonts));
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.standard_error.find("failed"), std::string::npos);
        // read_pdf checks the document with qpdf first.
        EXPECT_NE(page_text(dir.file("e.pdf"))
                      .find("party\xF0\x9F\x8E\x89\xF0\x9F\x91\x8D"
                            "and\xF3\xB0\x80\x80"
                            "end"),
                  std::string::npos);
        // Only the emoji can come from a font other than DejaVu Sans Mono.
        const std::optional<std::string> fonts =
            testing::pdf_fonts(testing::read_file(dir.file("e.pdf")));
        ASSERT_TRUE(fonts);
        EXPECT_EQ(fonts->find("Emoji"), std::string::npos) << *fonts;
        if (!test.emoji_font.empty()) {
            EXPECT_NE(fonts->find("+" + test.emoji_font), std::string::npos) << *fonts;
        }
    }
}

// On a machine set up with the package's fonts, every major script prints with real glyphs,
// each from a font that has it.
TEST(PdfFonts, EveryMajorScriptPrintsWithAFontThatHasIt) {
    struct Script {
        std::string text;
        std::vector<std::string> fonts;  // any of them
    };
    const std::vector<Script> scripts = {
        {"Ελληνικά", {"DejaVuSansMono"}},
        {"Русский", {"DejaVuSansMono"}},
        {"中文", {"WenQuanYi", "DroidSansFallback"}},
        {"日本語", {"WenQuanYi", "DroidSansFallback"}},
        {"にほんご", {"WenQuanYi", "DroidSansFallback"}},
        {"한국어", {"WenQuanYi"}},
    };
    // Ghostscript cannot read back a character beyond 16 bits: the emoji are told by the
    // fonts the document has, as only they need Symbola.
    const std::string emoji = "\xF0\x9F\x98\x80\xF0\x9F\x8E\x89\xF0\x9F\x91\x8D";
    TempDir dir;
    std::string text;
    for (const Script& script : scripts) text += script.text + "\n";
    dir.write("scripts.txt", text + emoji + "\n");
    const BinaryResult result = run_binary(dir.path(), {"/PDF", "/Oout.pdf", "scripts.txt"});
    ASSERT_EQ(result.status, 0) << result.standard_error;
    const std::vector<testing::PdfSpan> spans = testing::pdf_spans(dir.file("out.pdf"));
    for (const Script& script : scripts) {
        // Character by character: Ghostscript reads each wide one as a stretch of its own.
        for (std::size_t at = 0; at < script.text.size();) {
            std::size_t length = 1;
            while (at + length < script.text.size() &&
                   (static_cast<unsigned char>(script.text[at + length]) & 0xC0) == 0x80) {
                ++length;
            }
            const std::string character = script.text.substr(at, length);
            at += length;
            const std::string font = font_of(spans, character);
            bool found = false;
            for (const std::string& name : script.fonts) {
                found = found || font.find(name) != std::string::npos;
            }
            EXPECT_TRUE(found) << character << " in '" << font << "'";
        }
    }
    const std::optional<std::string> fonts =
        testing::pdf_fonts(testing::read_file(dir.file("out.pdf")));
    ASSERT_TRUE(fonts);
    EXPECT_NE(fonts->find("+Symbola"), std::string::npos) << *fonts;
    EXPECT_NE(page_text(dir.file("out.pdf")).find(emoji), std::string::npos);
}

// Fonts that are not enough: none at all ends the run before its file is touched; none for
// Latin text prints it as boxes after one warning.
TEST(PdfFonts, AMachineWithoutFontsForTheTextIsToldBeforeTheFileIsOpened) {
    struct Case {
        std::string name;
        std::vector<std::string> fonts;
        int status;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"no font", {}, 255, kNoFontMessage},
        {"an East Asian font only", {kDroidFallback}, 0, kNoLatinMessage},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        TempDir dir;
        dir.write("a.txt", "Latin text\n");
        dir.write("out.pdf", "kept");
        const BinaryResult result = testing::run_binary(
            dir.path(), {"/PDF", "/Oout.pdf", "a.txt", "a.txt"}, with_fonts(dir, test.fonts));
        EXPECT_EQ(result.status, test.status);
        // Once, and before the page geometry the job reports when its destination is open.
        EXPECT_EQ(result.standard_error.substr(0, test.error.size()), test.error);
        EXPECT_EQ(result.standard_error.find(test.error, 1), std::string::npos);
        if (test.status != 0) {
            EXPECT_EQ(dir.read("out.pdf"), "kept");
        } else {
            EXPECT_EQ(testing::read_pdf(dir.file("out.pdf")).size(), 2U);
        }
    }
}

}  // namespace
}  // namespace jetlist
