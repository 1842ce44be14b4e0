#include "runtime/unaccented_forms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jetlist::runtime {
namespace {

TEST(UnaccentedForms, DropTheMarksOneAtATimeFromTheLast) {
    struct Case {
        char32_t code_point;
        std::vector<std::string> expected;
    } cases[] = {
        {U'š', {"s"}},
        {U'Ř', {"R"}},
        {U'ã', {"a"}},
        {U'ǖ', {"\xC3\xBC", "u"}},       // ü, then u
        {U'ế', {"\xC3\xAA", "e"}},       // ê, then e
        {U'ά', {"\xCE\xB1"}},            // α
        {U'й', {"\xD0\xB8"}},            // и
        {U'\u212B', {"\xC3\x85", "A"}},  // the angstrom sign: Å, then A
        {U'\u2126', {"\xCE\xA9"}},       // the ohm sign: Ω
        // Nothing to take away.
        {U'a', {}},
        {U'ł', {}},
        {U'ж', {}},
        {U'中', {}},
        {U'가', {}},  // a Hangul syllable decomposes into letters, not marks
        {U'\U0001F600', {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(unaccented_forms(c.code_point), c.expected)
            << "U+" << std::hex << static_cast<unsigned>(c.code_point);
    }
}

}  // namespace
}  // namespace jetlist::runtime
