#include "printer/text_form.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/memory_channel.h"

namespace jetlist::printer {
namespace {

// The escapes written in front of each file of a run, the files in the encodings given.
std::string selections(const std::vector<TextEncoding>& files, const std::string& word_escape) {
    std::shared_ptr<testing::MemoryFile> printer_file;
    runtime::TextStream printer = testing::writing_stream(printer_file);
    JobSettings settings;
    settings.symbol_set_escape = word_escape;
    SelectedTextSet selected = SelectedTextSet::job;
    for (TextEncoding encoding : files) {
        select_text_set(encoding, settings, selected, printer);
        printer.write('|');
    }
    EXPECT_TRUE(printer.close());
    return printer_file->output;
}

TEST(TextForm, EachFileSelectsTheSetItsTextNeedsAndEightBitFilesGetTheJobsSetBack) {
    using enum TextEncoding;
    struct Case {
        std::vector<TextEncoding> files;
        std::string word_escape;
        std::string written;
    };
    const std::vector<Case> cases = {
        // Only 8-bit files: nothing beyond the set-up, whatever the word.
        {{eight_bit, eight_bit}, "", "||"},
        {{eight_bit, eight_bit}, "\x1b(10U", "||"},
        // UTF-8 without a word: Latin 1 for each such file; it then stays.
        {{utf8, eight_bit, utf8}, "", "\x1b(0N||\x1b(0N|"},
        // UTF-8 with a word converts into the word's set: nothing to select.
        {{utf8, eight_bit}, "\x1b(10U", "||"},
        // Unicode, then back to 8-bit text parsing and the word's set.
        {{unicode, eight_bit, utf8}, "\x1b(10U", "\x1b(18N\x1b&t83P|\x1b&t0P\x1b(10U||"},
        {{unicode, utf8, unicode}, "", "\x1b(18N\x1b&t83P|\x1b&t0P\x1b(0N|\x1b(18N\x1b&t83P|"},
        {{unicode, eight_bit}, "", "\x1b(18N\x1b&t83P|\x1b&t0P|"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(selections(c.files, c.word_escape), c.written)
            << ::testing::PrintToString(c.written);
    }
}

TEST(TextForm, TheStartOfAFileDecidesItsEncodingWhenNoWordDoes) {
    using enum TextEncoding;
    EXPECT_EQ(file_encoding(automatic, "caf\xc3\xa9"), utf8);
    EXPECT_EQ(file_encoding(automatic, "plain ascii"), eight_bit);
    EXPECT_EQ(file_encoding(automatic, "caf\xe9 \xc3\xa9"), eight_bit);
    EXPECT_EQ(file_encoding(eight_bit, "caf\xc3\xa9"), eight_bit);
    EXPECT_EQ(file_encoding(unicode, "x"), unicode);
}

}  // namespace
}  // namespace jetlist::printer
