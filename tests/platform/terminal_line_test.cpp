/*
 * Notes the writes of several writers in a TerminalLine and checks which of them, if any, is left
 * with an unfinished line. Each case has a TerminalLine of its own, so no case depends on the one
 * before.
 */
#include "platform/terminal_line.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace jetlist::platform {
namespace {

struct Write {
    TerminalWriter writer;
    std::string_view bytes;
};

TEST(TerminalLine, TheLastWriteThatMovedTheCursorDecides) {
    using W = TerminalWriter;
    // The open member is the writer whose text the cursor still stands behind, or none when it is
    // back at the left edge. After "report" and ESC D the cursor is lower but in the same column,
    // so the console keeps the line; a CR before the ESC D changes that to none. BEL moves
    // nothing, so what came before it decides.
    const struct {
        const char* name;
        std::vector<Write> writes;
        TerminalWriter open;
    } cases[] = {
        {"nothing written", {}, W::none},
        {"a progress line", {{W::standard_output, "\r\nNow printing file a"}}, W::standard_output},
        {"a line that ends", {{W::standard_output, "text\r\n"}}, W::none},
        {"a CR alone", {{W::console, "text\r"}}, W::none},
        {"a message ending in BEL", {{W::standard_error, "\a\r\n gone ! \a"}}, W::standard_error},
        {"a BEL after a line end", {{W::standard_error, "\r\n\a"}}, W::none},
        // The index control moves down in the same column.
        {"the console's LF after text",
         {{W::console,
           "report\x1b"
           "D"}},
         W::console},
        {"the console's CR and LF",
         {{W::console,
           "report\r\x1b"
           "D"}},
         W::none},
        {"a later writer's open line",
         {{W::standard_output, "\r\nNow printing"}, {W::console, "\r\n prompt"}},
         W::console},
        {"a later writer's ended line",
         {{W::console, "prompt"}, {W::standard_error, "\r\n"}},
         W::none},
        {"an empty write changes nothing",
         {{W::console, "prompt"}, {W::standard_output, ""}},
         W::console},
    };
    for (const auto& c : cases) {
        TerminalLine line;
        for (const Write& write : c.writes) line.note(write.writer, write.bytes);
        EXPECT_EQ(line.open_line_writer(), c.open) << c.name;
    }
}

}  // namespace
}  // namespace jetlist::platform
