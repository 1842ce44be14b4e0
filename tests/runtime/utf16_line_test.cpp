#include "runtime/utf16_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jetlist::runtime {
namespace {

TEST(Utf16Line, UnitsAndTheirByteOffsets) {
    struct Case {
        std::string utf8;
        std::u16string units;
        std::vector<std::size_t> offsets;  // one per unit and the end
    } cases[] = {
        {"", u"", {0}},
        {"ab", u"ab", {0, 1, 2}},
        // Two, three and four bytes; the last is a surrogate pair whose second unit maps
        // to the end of the character.
        {"a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z",
         u"a\u00E9\u20AC\U0001F600z",
         {0, 1, 3, 6, 10, 10, 11}},
        // Bytes that are not UTF-8 each become one replacement unit.
        {"\xFF"
         "a",
         u"\uFFFDa",
         {0, 1, 2}},
        {"a\xE2\x82", u"a\uFFFD\uFFFD", {0, 1, 2, 3}},
        {"\xC3(", u"\uFFFD(", {0, 1, 2}},
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", {0, 1, 2, 3}},  // an encoded surrogate
    };
    Utf16Line line;
    for (const Case& c : cases) {
        line.assign(c.utf8);
        EXPECT_EQ(line.units(), c.units) << c.utf8;
        ASSERT_EQ(line.units().size() + 1, c.offsets.size()) << c.utf8;
        for (std::size_t i = 0; i < c.offsets.size(); ++i) {
            EXPECT_EQ(line.byte_offset(i), c.offsets[i]) << c.utf8 << " unit " << i;
        }
    }
}

TEST(Utf16Line, ALineReplacesTheOneBefore) {
    Utf16Line line;
    line.assign("a longer line first");
    line.assign("\xC3\xA9");
    EXPECT_EQ(line.units(), u"\u00E9");
    EXPECT_EQ(line.byte_offset(1), 2U);
}

}  // namespace
}  // namespace jetlist::runtime
