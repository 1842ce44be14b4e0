/*
 * Checks format, which fills printf-style directives from a list of numbers and texts. A width
 * pads but does not cut: "%03d" turns 1 into 001 and leaves 1000 whole.
 */
#include "runtime/format.h"

#include <gtest/gtest.h>

namespace jetlist::runtime {
namespace {

// The space flag keeps a blank before a positive number that fills the width, so "% 4d" gives 1234
// five columns, while a minus sign takes the blank's place.
TEST(Format, DirectivesAsPrintfGivesThem) {
    struct Case {
        std::string_view pattern;
        int64_t value;
        std::string expected;
    } cases[] = {
        {"% 4d", 7, "   7"},       {"% 4d", 123, " 123"}, {"% 4d", 1234, " 1234"},
        {"% 4d", 12345, " 12345"}, {"% 4d", -7, "  -7"},  {"%03d", 1, "001"},
        {"%03d", 1000, "1000"},    {"%03d", 0, "000"},    {"%02d", 5, "05"},
        {"%4d", 42, "  42"},       {"%d", -12, "-12"},    {"%d", 0, "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(format(c.pattern, {c.value}), c.expected) << c.pattern << " " << c.value;
    }
}

TEST(Format, TextsAndNumbersInOrder) {
    EXPECT_EQ(format("\a\n %s was not found ! \a", {std::string_view("a.txt")}),
              "\a\n a.txt was not found ! \a");
    EXPECT_EQ(format(" source characters per line %d, source lines per page %d ",
                     {int64_t{115}, int64_t{57}}),
              " source characters per line 115, source lines per page 57 ");
    // A percent sign that ends the pattern is copied and takes no value.
    EXPECT_EQ(format("100%", {}), "100%");
}

}  // namespace
}  // namespace jetlist::runtime
