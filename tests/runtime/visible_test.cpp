/*
 * Control bytes come out as a caret and the byte with bit 0x40 flipped, so 0x1B gives ^[ and 0x7F
 * gives ^?, while plain text and bytes beyond ASCII pass unchanged.
 */
#include "runtime/visible.h"

#include <gtest/gtest.h>

namespace jetlist::runtime {
namespace {

TEST(VisibleControls, ShowsEveryControlByteInCaretNotation) {
    const struct {
        std::string_view text;
        std::string_view shown;
    } cases[] = {
        {"plain name.txt", "plain name.txt"},
        {"bad\x1b[2Jname", "bad^[[2Jname"},
        {std::string_view("\x00\x01\x1f\x7f", 4), "^@^A^_^?"},
        {"tab\there\nline", "tab^Ihere^Jline"},
        {"caf\xc3\xa9", "caf\xc3\xa9"},  // bytes beyond ASCII stay
    };
    for (const auto& c : cases) EXPECT_EQ(visible_controls(c.text), c.shown) << c.shown;
}

}  // namespace
}  // namespace jetlist::runtime
