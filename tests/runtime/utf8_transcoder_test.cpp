#include "runtime/utf8_transcoder.h"

#include <gtest/gtest.h>

#include <string>

namespace jetlist::runtime {
namespace {

std::string whole(std::string_view charset, std::string_view text) {
    auto t = Utf8Transcoder::open(charset);
    if (!t) return "<no such set>";
    std::string out;
    t->convert(text, out);
    t->finish(out);
    return out;
}

struct Case {
    std::string_view charset;
    std::string text;
    std::string expected;
};

// Typographic marks, accents and characters beyond the set, in several sets.
const Case kCases[] = {
    {"CP437",
     "caf\xC3\xA9 \xC3\xBC"
     "ber",
     "caf\x82 \x81"
     "ber"},
    {"CP437", "\xE2\x80\x9Cq\xE2\x80\x9D \xE2\x80\x98s\xE2\x80\x99", "\"q\" 's'"},
    {"CP437",
     "a\xE2\x80\x93"
     "b \xE2\x94\x80\xE2\x94\x82",
     "a-b \xC4\xB3"},
    {"CP437", "5 \xE2\x82\xAC", "5 EUR"},
    {"CP437", "\xE4\xB8\xAD\xF0\x9F\x98\x80", "??"},
    {"ISO-8859-1", "caf\xC3\xA9 \xC3\x9F \xC2\xA9", "caf\xE9 \xDF \xA9"},
    {"ISO-8859-1", "\xEF\xBB\xBFtext", "text"},  // a byte order mark prints nothing
    {"ISO-8859-2",
     "\xC5\x82\xC3\xB3"
     "d\xC5\xBA",
     "\xB3\xF3"
     "d\xBC"},
    {"CP852",
     "\xC5\x82\xC3\xB3"
     "d\xC5\xBA",
     "\x88\xA2"
     "d\xAB"},
    {"CP857", "\xC5\x9F\xC4\xB1", "\x9F\x8D"},
    {"HP-ROMAN8", "\xC3\xA9\xE2\x80\x94", "\xC5\xF6"},
    {"CP1252", "\xE2\x82\xAC\xE2\x80\x9C\xE2\x80\x94", "\x80\x93\x97"},
    {"ISO646-DE", "\xC3\x84\xC3\xB6\xC3\x9F", "[|~"},
    {"ISO646-DE", "a[0] {x}", "a?0? ?x?"},  // the set holds umlauts where ASCII has these
    {"ISO646-SE2", "\xC3\x89\xC3\xA9", "@`"},
    // The order of preference. What the set holds stays itself: ã in Latin 1.
    {"ISO-8859-1", "\xC3\xA3\xC3\xA9", "\xE3\xE9"},
    // A letter the set lacks loses its accents: š ř ě ã Š under PC-8, ň in ASCII.
    {"CP437", "\xC5\xA1\xC5\x99\xC4\x9B\xC3\xA3\xC5\xA0", "sreaS"},
    {"ANSI_X3.4-1968", "\xC5\x88", "n"},
    // As few as it must: ǖ ế as ü ê where the set has them, as u e where not.
    {"CP437", "\xC7\x96\xE1\xBA\xBF", "\x81\x88"},
    {"ANSI_X3.4-1968", "\xC7\x96\xE1\xBA\xBF", "ue"},
    // Before any transliteration: ά, the angstrom and ohm signs as α Å Ω under PC-8 ...
    {"CP437", "\xCE\xAC\xE2\x84\xAB\xE2\x84\xA6", "\xE0\x8F\xEA"},
    // ... and transliterated where the set lacks the letter too, the character's own
    // transliteration before its unaccented letter's: the ohm sign as Ohm, not O (Ω); й as j,
    // not i (и).
    {"ISO-8859-1", "\xCE\xAC\xE2\x84\xA6\xD0\xB9\xD0\xB6", "aOhmjzh"},
    // The unaccented letter transliterated where the character has none: ѐ ἀ.
    {"ISO-8859-1", "\xD1\x90\xE1\xBC\x80", "ea"},
    // Letters with a stroke or a bar, which have no unaccented form: ł Ł đ ħ ø as l L d h o.
    {"CP437", "\xC5\x82\xC5\x81\xC4\x91\xC4\xA7\xC3\xB8", "lLdho"},
    {"ISO-8859-1", "\xC5\x82\xC3\xB8", "l\xF8"},  // ø is a letter of Latin 1
    // No letter form at all: Hebrew, a Hangul syllable.
    {"CP437", "\xD7\x90\xEA\xB0\x80", "??"},
    {"ANSI_X3.4-1968", "\t\f\x1b\x1a\x7f\n", "\t\f\x1b\x1a\x7f\n"},  // controls stay
    {"ISO646-FR", "\t\f\x1b\n", "\t\f\x1b\n"},
    // Invalid bytes: one "?" for each byte that is no part of a well-formed character.
    {"CP437",
     "a\xFF"
     "b",
     "a?b"},
    {"CP437",
     "a\xE2\x82"
     "b",
     "a??b"},
    {"CP437", "\xC0\x80", "??"},
    {"CP437", "\xED\xA0\x80", "???"},
    {"CP437", "\x80\xC3\xA9", "?\x82"},
    {"CP437", "end\xE2\x82", "end??"},  // left incomplete by the end of the text
    // A character met again comes from the table, whatever the length of its form; an overlong
    // form of an ASCII letter is invalid bytes every time.
    {"ANSI_X3.4-1968", "\xC2\xBD\xC2\xBD\xE2\x82\xAC\xE2\x82\xAC\xE2\x80\xA6\xE2\x80\xA6",
     " 1/2  1/2 EUREUR......"},
    {"CP437", "\xE0\x81\x81 \xE0\x81\x81\xED\x9F\xBF\xED\xA0\x80", "??? ???????"},
    // Kept as UTF-8: only invalid bytes change.
    {"UTF-8", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",
     "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
    {"UTF-8",
     "a\xFF\xE2\x82"
     "b\xC3",
     "a???b?"},
};

TEST(Utf8Transcoder, ConvertsWholeTexts) {
    for (const Case& c : kCases) {
        EXPECT_EQ(whole(c.charset, c.text), c.expected) << c.charset << " " << c.text;
    }
}

// Wherever a text is cut into two pieces, and also when it comes one byte at a time, the
// result is the same as for the whole.
TEST(Utf8Transcoder, PiecesGiveTheSameResultAsTheWhole) {
    for (const Case& c : kCases) {
        auto t = Utf8Transcoder::open(c.charset);
        ASSERT_TRUE(t);
        for (std::size_t cut = 0; cut <= c.text.size(); ++cut) {
            std::string out;
            t->convert(std::string_view(c.text).substr(0, cut), out);
            t->convert(std::string_view(c.text).substr(cut), out);
            t->finish(out);
            EXPECT_EQ(out, c.expected) << c.charset << " " << c.text << " cut at " << cut;
        }
        std::string out;
        for (char byte : c.text) t->convert(std::string_view(&byte, 1), out);
        t->finish(out);
        EXPECT_EQ(out, c.expected) << c.charset << " " << c.text << " byte by byte";
    }
}

TEST(Utf8Transcoder, KeepsACutCharacterPendingUntilTheNextPiece) {
    auto t = Utf8Transcoder::open("ISO-8859-1");
    ASSERT_TRUE(t);
    std::string out;
    t->convert("caf\xC3", out);
    EXPECT_EQ(out, "caf");
    EXPECT_TRUE(t->has_pending());
    t->convert("\xA9!", out);
    EXPECT_EQ(out, "caf\xE9!");
    EXPECT_FALSE(t->has_pending());

    // A finished text leaves nothing behind for the next one.
    t->convert("\xF0\x9F", out);
    t->finish(out);
    EXPECT_FALSE(t->has_pending());
    t->convert("\x98\x80", out);
    EXPECT_EQ(out, "caf\xE9!????");
}

TEST(Utf8Transcoder, AsciiRunsOfAnyLengthAreCopied) {
    auto t = Utf8Transcoder::open("CP850");
    ASSERT_TRUE(t);
    std::string text;
    std::string expected;
    for (int i = 0; i < 2000; ++i) {
        text += std::string(static_cast<std::size_t>(i % 37), 'x') + "\xC3\xA9";
        expected += std::string(static_cast<std::size_t>(i % 37), 'x') + "\x82";
    }
    std::string out;
    t->convert(text, out);
    t->finish(out);
    EXPECT_EQ(out, expected);
}

// A set in which ASCII takes more than a byte goes through the table for every byte.
TEST(Utf8Transcoder, SetsWithWideAsciiConvertEachByte) {
    EXPECT_EQ(whole("UTF-16BE", "A\t\xC3\xA9\xFF"), std::string("\0A\0\t\0\xE9?", 7));
}

TEST(Utf8Transcoder, UnknownSetFailsAsValue) {
    EXPECT_FALSE(Utf8Transcoder::open("NO-SUCH-SET").has_value());
    EXPECT_FALSE(Utf8Transcoder::open("").has_value());
}

}  // namespace
}  // namespace jetlist::runtime
