/*
 * Converts UTF-8 text into single-byte character sets and compares the resulting bytes. The table
 * tests go through a helper that opens a new converter for each row and folds the outcome,
 * converted, refused or no such set, into one string. The later tests keep one converter over
 * several steps to look at long output, at work after a failure and at moving.
 */
#include "platform/charset_converter.h"

#include <gtest/gtest.h>

#include <string>

namespace jetlist::platform {
namespace {

constexpr CharsetConverter::Missing kRefuse = CharsetConverter::Missing::refuse;
constexpr CharsetConverter::Missing kTransliterate = CharsetConverter::Missing::transliterate;

// The output starts as "<" before the conversion, so an expected value such as "<EUR" also shows
// that convert appends to what is there.
std::string converted(std::string_view charset, std::string_view utf8,
                      CharsetConverter::Missing missing = kTransliterate) {
    auto converter = CharsetConverter::open(charset, missing);
    if (!converter) return "<no such set>";
    std::string out = "<";
    if (!converter->convert(utf8, out)) return "<refused>";
    return out;
}

TEST(CharsetConverter, ConvertsAndTransliterates) {
    // The dash row splits its literal before the "b" because a hex escape takes every hex digit
    // that follows, and "b" is one.
    struct Case {
        std::string_view charset;
        std::string_view utf8;
        std::string expected;
    } cases[] = {
        {"CP437", "caf\xC3\xA9 \xC3\xBC", "<caf\x82 \x81"},
        {"ISO-8859-1", "caf\xC3\xA9 \xC3\xBC", "<caf\xE9 \xFC"},
        {"CP437", "\xE2\x80\x9Cq\xE2\x80\x9D", "<\"q\""},
        {"ISO-8859-1",
         "a\xE2\x80\x93"
         "b",
         "<a-b"},
        {"CP437", "\xE2\x82\xAC", "<EUR"},
        {"CP1252", "\xE2\x82\xAC\xE2\x80\x9C", "<\x80\x93"},
        {"ANSI_X3.4-1968", "\xE4\xB8\xAD", "<?"},
        {"ISO646-DE", "\xC3\x84[", "<[?"},  // Ä sits where ASCII has [; [ itself is missing
        {"CP437", "", "<"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(converted(c.charset, c.utf8), c.expected) << c.charset << " " << c.utf8;
    }
}

// Without transliteration a character that the set lacks fails the whole text; what the set
// holds converts as with it.
TEST(CharsetConverter, RefusingConverterFailsOnMissingCharacters) {
    // The same letter ã is E3 in ISO-8859-1 but refused in CP437, and the curly quote that the
    // test above saw become a plain one is refused as well.
    struct Case {
        std::string_view charset;
        std::string_view utf8;
        std::string expected;
    } cases[] = {
        {"CP437", "caf\xC3\xA9 \xCE\xB1", "<caf\x82 \xE0"},
        {"ISO-8859-1", "\xC3\xA3", "<\xE3"},
        {"CP437", "\xC3\xA3", "<refused>"},       // ã
        {"CP437", "a\xE2\x80\x9C", "<refused>"},  // a“
        {"ISO-8859-1", "\xC5\xA1", "<refused>"},  // š
        {"ISO646-DE", "[", "<refused>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(converted(c.charset, c.utf8, kRefuse), c.expected) << c.charset << " " << c.utf8;
    }
}

TEST(CharsetConverter, LongTextGrowsTheOutput) {
    std::string utf8;
    for (int i = 0; i < 5000; ++i) utf8 += "\xE2\x84\xA2";  // ™, four bytes each as (TM)
    auto converter = CharsetConverter::open("CP437", kTransliterate);
    ASSERT_TRUE(converter);
    std::string out;
    ASSERT_TRUE(converter->convert(utf8, out));
    // 5000 characters of three bytes each are 15000 bytes in and 5000 * 4 = 20000 out, so room for
    // the input's size would not be enough.
    ASSERT_EQ(out.size(), 20000u);
    EXPECT_EQ(out.substr(0, 8), "(TM)(TM)");
}

TEST(CharsetConverter, RefusesMalformedTextAndKeepsWorking) {
    auto converter = CharsetConverter::open("ISO-8859-1", kTransliterate);
    ASSERT_TRUE(converter);
    // Both bad texts begin with a convertible "a", which must not reach the output when the rest
    // fails. FF occurs nowhere in UTF-8, and C3 at the end lacks its second byte. The good text
    // afterwards shows that nothing of the cut character stays behind in the converter.
    std::string out = "kept";
    EXPECT_FALSE(
        converter->convert("a\xFF"
                           "b",
                           out));
    EXPECT_FALSE(converter->convert("a\xC3", out));
    EXPECT_EQ(out, "kept");
    EXPECT_TRUE(converter->convert("\xC3\xA9", out));
    EXPECT_EQ(out, "kept\xE9");
}

TEST(CharsetConverter, UnknownSetsFailAsValues) {
    for (std::string_view name : {"NO-SUCH-SET", "", "CP437//IGNORE", "ISO-8859-1/"}) {
        EXPECT_FALSE(CharsetConverter::open(name, kRefuse).has_value()) << name;
        EXPECT_FALSE(CharsetConverter::open(name, kTransliterate).has_value()) << name;
    }
}

TEST(CharsetConverter, MovedConverterStillWorks) {
    auto first = CharsetConverter::open("CP850", kRefuse);
    ASSERT_TRUE(first);
    // The optional still holds the moved-from converter, which is destroyed at the end of the test
    // along with the new one.
    CharsetConverter moved = std::move(*first);
    std::string out;
    EXPECT_TRUE(moved.convert("\xC3\xA9", out));
    EXPECT_EQ(out, "\x82");
}

}  // namespace
}  // namespace jetlist::platform
