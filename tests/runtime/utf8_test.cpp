#include "runtime/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace jetlist::runtime {
namespace {

using Status = DecodedCharacter::Status;

// Zero marks a byte that cannot begin a character: the continuation bytes 80 to BF, then C0 and
// C1, which would only begin overlong forms, and F5 upward, which would go past U+10FFFF.
TEST(Utf8, SequenceLengthFromLeadByte) {
    struct Case {
        unsigned char lead;
        std::size_t length;
    } cases[] = {
        {0x00, 1}, {'A', 1},  {0x7F, 1}, {0x80, 0}, {0xBF, 0}, {0xC0, 0}, {0xC1, 0}, {0xC2, 2},
        {0xDF, 2}, {0xE0, 3}, {0xEF, 3}, {0xF0, 4}, {0xF4, 4}, {0xF5, 0}, {0xFF, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sequence_length(c.lead), c.length) << std::hex << int{c.lead};
    }
}

TEST(Utf8, DecodesWellFormedAndRefusesTheRest) {
    struct Case {
        std::string text;
        Status status;
        // An invalid sequence has length 1, so that decoding can resume at the next byte; an
        // incomplete one covers the bytes present, which is 2 for "\xE2\x82".
        std::size_t length;
        char32_t code_point;
    } cases[] = {
        {"A", Status::complete, 1, U'A'},
        {"\xC3\xA9x", Status::complete, 2, U'é'},
        {"\xE2\x82\xAC", Status::complete, 3, U'€'},
        {"\xF0\x9F\x98\x80", Status::complete, 4, U'\U0001F600'},
        {"\xF4\x8F\xBF\xBF", Status::complete, 4, U'\U0010FFFF'},
        {"\xEF\xBB\xBF", Status::complete, 3, U'\uFEFF'},
        {"\x80", Status::invalid, 1, 0},          // a continuation byte alone
        {"\xC0\x80", Status::invalid, 1, 0},      // overlong NUL
        {"\xE0\x9F\xBF", Status::invalid, 1, 0},  // overlong three-byte form
        {"\xF0\x8F\xBF\xBF", Status::invalid, 1, 0},
        {"\xED\xA0\x80", Status::invalid, 1, 0},      // a surrogate
        {"\xF4\x90\x80\x80", Status::invalid, 1, 0},  // past U+10FFFF
        {"\xC3\x41", Status::invalid, 1, 0},
        {"\xE2\x82\x41", Status::invalid, 1, 0},
        {"\xF8\x88\x80\x80\x80", Status::invalid, 1, 0},
        {"\xC3", Status::incomplete, 1, 0},
        {"\xE2\x82", Status::incomplete, 2, 0},
        {"\xF0\x9F\x98", Status::incomplete, 3, 0},
    };
    for (const Case& c : cases) {
        const DecodedCharacter d = decode_character(c.text);
        EXPECT_EQ(d.status, c.status) << c.text;
        EXPECT_EQ(d.length, c.length) << c.text;
        if (c.status == Status::complete) {
            EXPECT_EQ(d.code_point, c.code_point) << c.text;
        }
    }
}

TEST(Utf8, AsciiPrefixAcrossWordBoundaries) {
    // Moving the end of the text, and then the first high byte, through 40 positions puts them at
    // each offset within an eight-byte word.
    for (std::size_t at = 0; at < 40; ++at) {
        std::string text(40, 'a');
        EXPECT_EQ(ascii_prefix_length(text.substr(0, at)), at);
        text[at] = '\x80';
        EXPECT_EQ(ascii_prefix_length(text), at);
        // 80 has only its top bit set and FF has them all; both must stop the prefix.
        text[at] = '\xFF';
        EXPECT_EQ(ascii_prefix_length(text), at);
    }
}

// Every byte that is not printable stops the prefix wherever it stands in a block of sixteen or
// in the tail after them; TABs stand only where they are asked for, and are told.
TEST(Utf8, PrintablePrefixStopsAtTheFirstOtherByte) {
    for (const char stop : {'\0', '\t', '\n', '\x1b', '\x1f', '\x7f', '\x80', '\xc3', '\xff'}) {
        for (std::size_t at = 0; at < 40; ++at) {
            std::string text(40, '~');
            text[0] = ' ';
            EXPECT_EQ(printable_prefix(std::string_view(text).substr(0, at), false).length, at);
            text[at] = stop;
            const PrintablePrefix plain = printable_prefix(text, false);
            EXPECT_EQ(plain.length, at) << "byte " << int{stop} << " at " << at;
            EXPECT_FALSE(plain.tab);
            const PrintablePrefix tabbed = printable_prefix(text, true);
            EXPECT_EQ(tabbed.length, stop == '\t' ? text.size() : at) << int{stop} << " " << at;
            EXPECT_EQ(tabbed.tab, stop == '\t');
        }
    }
    // A TAB after the first other byte is not told.
    EXPECT_FALSE(printable_prefix("ab\x01\tcd", true).tab);
    EXPECT_FALSE(printable_prefix(std::string(20, 'a') + "\x01" + std::string(20, '\t'), true).tab);
}

TEST(Utf8, WellFormedPrefixStopsAtTheFirstFault) {
    struct Case {
        std::string text;
        // Counted in bytes: the third row is 3 + 2 + 1 + 3 + 1 + 4 = 14, and the last is 100 + 2 +
        // 100 = 202, up to the stray byte.
        std::size_t length;
    } cases[] = {
        {"", 0},
        {"plain", 5},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", 14},
        {"ab\xFF"
         "cd",
         2},
        {"ab\xC3\xA9\xE2\x82", 4},  // a character cut off at the end
        {"\xC0\x80", 0},
        {std::string(100, 'x') + "\xC3\xA9" + std::string(100, 'y') + "\x80", 202},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(well_formed_prefix_length(c.text), c.length) << c.text.substr(0, 40);
    }
}

// A sample passes with at least one whole non-ASCII character and no invalid byte, so plain ASCII
// gives false. The last row has its only such character behind 70,000 plain bytes.
TEST(Utf8, LooksLikeUtf8) {
    struct Case {
        std::string sample;
        bool utf8;
    } cases[] = {
        {"", false},
        {"plain ASCII text\n", false},
        {"caf\xC3\xA9\n", true},
        {"\xE2\x80\x9Cquoted\xE2\x80\x9D", true},
        {"caf\x82 in code page 437", false},
        {"caf\xE9 in Latin 1", false},
        {"caf\xC3\xA9 and caf\xE9!", false},  // one invalid byte spoils it
        {"\xC3\xA9\xC0\x80", false},          // an overlong form
        {"\xED\xA0\x80\xC3\xA9", false},      // a surrogate
        {"caf\xC3\xA9 \xE2\x82", true},       // cut off by the end of the sample
        {"ASCII then \xE2\x82", false},       // only the cut-off character: nothing seen
        {"\xE2\x82 x \xC3\xA9", false},       // cut off in the middle is invalid
        {std::string(70000, 'x') + "\xC3\xA9", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(looks_like_utf8(c.sample), c.utf8) << c.sample.substr(0, 40);
    }
}

TEST(Utf8, CountsCharactersNotBytes) {
    struct Case {
        std::string text;
        // Bytes other than continuation bytes count one each, so the last row gives 7 + 1 + 7 + 1
        // + 6 + 1 + 1 = 24.
        std::size_t characters;
    } cases[] = {
        {"", 0},
        {"abc", 3},
        {"caf\xC3\xA9", 4},
        {"\xE2\x80\x9C\xE2\x80\x94\xE2\x80\x9D", 3},
        {"\xF0\x9F\x98\x80!", 2},
        {"\x80\x80", 0},   // continuation bytes count nothing, also stray ones
        {"\xFF\xC3x", 3},  // other invalid bytes count one each
        {"\t\f\x1b", 3},
        // Long enough to take the eight-byte path, with characters across its words.
        {"abcdefg\xC3\xA9"
         "abcdefg\xE2\x82\xAC"
         "abcdef\xF0\x9F\x98\x80"
         "z",
         24},
    };
    for (const Case& c : cases) EXPECT_EQ(count_characters(c.text), c.characters) << c.text;
}

TEST(Utf8, CountAgreesWithDecodingOnMixedText) {
    std::string text;
    std::size_t characters = 0;
    const std::string samples[] = {"a", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\t"};
    for (int i = 0; i < 500; ++i) {
        // The index runs 0, 2, 4, 1, 3, so five characters take 1 + 3 + 1 + 2 + 4 = 11 bytes, and
        // the pattern shifts against the eight-byte words.
        text += samples[(i * 7) % 5];
        ++characters;
    }
    // Starts 2, 3 and 6 fall inside a character, whose remaining bytes decode as invalid, one at a
    // time.
    for (std::size_t start = 0; start < 8; ++start) {
        std::size_t decoded = 0;
        std::string_view rest = std::string_view(text).substr(start);
        const std::size_t counted = count_characters(rest);
        while (!rest.empty()) {
            const DecodedCharacter d = decode_character(rest);
            // A cut-off start leaves continuation bytes that count nothing.
            if (d.status == Status::complete) ++decoded;
            // The length is at least 1 for invalid and incomplete sequences too, so the loop ends.
            rest.remove_prefix(d.length);
        }
        EXPECT_EQ(counted, decoded) << start;
    }
    EXPECT_EQ(count_characters(text), characters);
}

}  // namespace
}  // namespace jetlist::runtime
