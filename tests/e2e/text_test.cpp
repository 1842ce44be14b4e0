// Today's text files end to end, a case for each rule (tests/listing/listing_rules_test.cpp
// holds the rules' cases): tabs, UTF-8, form feeds, line ranges, exact widths, Ctrl-Z, option
// files and standard input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/expected_bytes.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace jetlist {
namespace {

using testing::crlf;
using testing::header;
using testing::numbered;

using testing::BinaryResult;
using testing::run_binary;
using testing::TempDir;

constexpr std::string_view kSetup = testing::kPortraitSetup;
constexpr std::string_view kReset = testing::kPrinterReset;
constexpr std::size_t kWidth = 115;  // the default line width

// One run over one file "t.txt": its words, the file's bytes and what the printer receives
// between the set-up and the reset.
struct Case {
    std::vector<std::string> words;
    std::string text;
    std::string listing;
};

void check_cases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("t.txt", c.text);
        std::vector<std::string> words = c.words;
        words.push_back("t.txt");
        const BinaryResult result = run_binary(dir.path(), words);
        SCOPED_TRACE(::testing::PrintToString(c.text) + " " + ::testing::PrintToString(c.words));
        EXPECT_EQ(result.status, 0) << result.standard_error;
        const std::string printed = dir.read("prn.out");
        const std::string setup = crlf(kSetup);
        ASSERT_TRUE(printed.starts_with(setup));
        EXPECT_EQ(printed.substr(setup.size()), crlf(c.listing + std::string(kReset)));
    }
}

std::string page_one(std::string_view body) {
    return header("t.txt", 1) + std::string(body);
}

TEST(TextEndToEnd, TabsExpandToStopsCountedFromTheLineStart) {
    check_cases({
        {{},
         "\tx\nab\tc\n",
         page_one(numbered(1, "        x\n") + numbered(2, "ab      c\n")) + "\f"},
    });
}

TEST(TextEndToEnd, Utf8IsConvertedIntoTheSymbolSet) {
    // Found by its start: Latin 1 is selected before the header, accents and quotes printed
    // in it, the euro sign spelled out.
    check_cases({
        {{},
         "caf\xc3\xa9 \xe2\x80\x9cq\xe2\x80\x9d \xe2\x82\xac\n",
         "\x1b(0N" + page_one(numbered(1, "caf\xe9 \"q\" EUR\n")) + "\f"},
    });
}

TEST(TextEndToEnd, Utf8InTheSetOfTheSymbolSetWord) {
    // The word in the option file selects the set, the text is converted into it.
    TempDir dir;
    dir.write("t.txt", "\xc3\xa9\xc3\xbc\xc3\x9f\n");  // é ü ß
    dir.write("options.djp", "/PC-8\n");
    const BinaryResult result = run_binary(dir.path(), {"/U1", "t.txt"});
    EXPECT_EQ(result.status, 0) << result.standard_error;
    EXPECT_EQ(dir.read("prn.out"),
              crlf("\x1b&l0O\x1b(10U\x1b(s16.5H" + page_one(numbered(1, "\x82\x81\xe1\n")) + "\f" +
                   std::string(kReset)));
}

// Czech, Portuguese and a line of other scripts, found to be UTF-8 by their start. A letter
// the set lacks prints without its accents, one column as any letter; what has no letter
// form prints as "?".
TEST(TextEndToEnd, LettersTheSetLacksPrintWithoutTheirAccents) {
    const std::string text(testing::kAccentedSample);
    const std::string latin1 = "\x1b(0N";
    check_cases({
        {{}, text, latin1 + page_one(testing::accented_sample_in_latin1()) + "\f"},
    });
}

TEST(TextEndToEnd, HeaderTextsFollowTheConversionAndEachFileSelectsItsSet) {
    TempDir dir;
    const std::string name = "\xc3\xa9t\xc3\xa9.txt";  // été.txt
    dir.write(name, "\xc3\xa9\n");
    dir.write("plain.txt", "x\n");
    BinaryResult result =
        run_binary(dir.path(), {"/C\xe2\x80\x9cnote\xe2\x80\x9d", "/B\xc3\xa9", name, "plain.txt"});
    EXPECT_EQ(result.status, 0) << result.standard_error;
    // Latin 1 stays for the 8-bit file when no symbol-set word was given.
    EXPECT_EQ(dir.read("prn.out"),
              crlf(std::string(kSetup) + "\x1b(0N        File: \xe9t\xe9.txt  " +
                   std::string(testing::kFixedStamp) + "   \"note\"  Page:001\n\n" +
                   numbered(1, "\xe9\n") + "\f" + header("\xe9t\xe9.txt", 2) + "\f" +
                   "        File: plain.txt  " + std::string(testing::kFixedStamp) +
                   "   \xe2\x80\x9cnote\xe2\x80\x9d  Page:001\n\n" + numbered(1, "x\n") + "\f" +
                   std::string(kReset)));
    // A /U2 run: every file selects Unicode before its first header.
    dir.write("options.djp", "/U2\n");
    result = run_binary(dir.path(), {"/PC-8", name, "plain.txt"});
    EXPECT_EQ(result.status, 0) << result.standard_error;
    const std::string unicode = "\x1b(18N\x1b&t83P";
    EXPECT_EQ(dir.read("prn.out"),
              crlf("\x1b&l0O\x1b(10U\x1b(s16.5H" + unicode + header(name, 1) +
                   numbered(1, "\xc3\xa9\n") + "\f" + unicode + header("plain.txt", 1) +
                   numbered(1, "x\n") + "\f" + std::string(kReset)));
}

TEST(TextEndToEnd, ManualDuplexSelectsTheSetOnEveryPageOfAUtf8File) {
    // The even pages go as a job of their own: each page of the file selects Latin 1 again.
    TempDir dir;
    std::string text;
    std::string page_two = "\f\x1b(0N" + header("t.txt", 2);
    for (int i = 1; i <= 60; ++i) {
        text += "\xc3\xa9" + std::to_string(i) + "\n";
        if (i > 57) page_two += numbered(i, "\xe9" + std::to_string(i) + "\n");
    }
    dir.write("t.txt", text);
    const BinaryResult result = run_binary(dir.path(), {"/DU", "/F", "t.txt"});
    EXPECT_EQ(result.status, 0) << result.standard_error;
    EXPECT_EQ(dir.read("evenPRN"), crlf(page_two));
    EXPECT_TRUE(
        dir.read("oddPRN").starts_with(crlf(std::string(kSetup) + "\x1b(0N" + header("t.txt", 1))));
}

TEST(TextEndToEnd, FormFeedsBeginPages) {
    // Alone on a line: no body line, the next line opens page 2.
    check_cases({
        {{},
         "a\n\f\nb\n",
         page_one(numbered(1, "a\n")) + "\f" + header("t.txt", 2) + numbered(3, "b\n") + "\f"},
    });
}

TEST(TextEndToEnd, RangesCountSourceLinesAndWidthsCutNoEmptyLine) {
    const std::string long_line = std::string(3 * kWidth + 5, 'x') + "\n";
    check_cases({
        {{"/H2", "/T3"},
         long_line + "two\n" + long_line + "four\n",
         page_one(numbered(2, "two\n") + numbered(3, std::string(kWidth, 'x') + "\n") +
                  "   3+     " + std::string(kWidth, 'x') + "\n" + "   3+     " +
                  std::string(kWidth, 'x') + "\n" + "   3+     xxxxx\n") +
             "\f"},
    });
}

TEST(TextEndToEnd, CtrlZEndsTheTextOnlyAsTheLastByte) {
    check_cases({
        {{}, "a\nb\n\x1a", page_one(numbered(1, "a\n") + numbered(2, "b\n")) + "\f"},
    });
}

TEST(TextEndToEnd, OptionFilesTakeCtrlZOnlyAsTheirLastByte) {
    TempDir dir;
    dir.write("t.txt", "\tx\n");
    // A Ctrl-Z that ends the file is dropped; one inside a line is part of its word.
    dir.write("options.djp", "/E4\n\x1a");
    BinaryResult result = run_binary(dir.path(), {"t.txt"});
    EXPECT_EQ(result.status, 0) << result.standard_error;
    EXPECT_EQ(dir.read("prn.out"), crlf(std::string(kSetup) + page_one(numbered(1, "    x\n")) +
                                        "\f" + std::string(kReset)));
    dir.write("options.djp", "/E4\x1a\n/L\n");
    result = run_binary(dir.path(), {"t.txt"});
    EXPECT_EQ(result.status, testing::kFailureStatus);
    EXPECT_EQ(result.standard_error,
              "\a\r\n Unknown option /E4\x1a - program aborted!\a\r\n (options.djp, line 1)\r\n");
}

TEST(TextEndToEnd, ReadingStopsPastTheLastLine) {
    // An endless input ends once the range is printed.
    TempDir dir;
    const BinaryResult result = testing::run_program_copy(
        "/bin/sh", dir.path(), {"-c", "yes | '" + testing::binary_path() + "' /T2 -"},
        testing::fixed_environment(dir.path()));
    EXPECT_EQ(result.status, 0) << result.standard_error;
    EXPECT_EQ(dir.read("prn.out"),
              crlf(std::string(kSetup) + header("stdin", 1) + numbered(1, "y\n") +
                   numbered(2, "y\n") + "\f" + std::string(kReset)));
}

TEST(TextEndToEnd, StandardInput) {
    TempDir dir;
    dir.write("input", "from stdin\n");
    dir.write("a.txt", "a\n");
    const std::string input = dir.file("input");
    const std::string stdin_listing = header("stdin", 1) + numbered(1, "from stdin\n") + "\f";
    const std::string a_listing = header("a.txt", 1) + numbered(1, "a\n") + "\f";
    struct InputCase {
        std::vector<std::string> words;
        std::string listing;
        std::string progress;
    };
    for (const InputCase& c : std::vector<InputCase>{
             {{"-"}, stdin_listing, "\r\nNow printing file stdin"},
             {{"a.txt", "-", "a.txt"},
              a_listing + stdin_listing + a_listing,
              "\r\nNow printing file a.txt\r\nNow printing file stdin\r\nNow printing file a.txt"},
             // Standard input is read once: a second "-" lists nothing.
             {{"-", "-"}, stdin_listing, "\r\nNow printing file stdin"},
         }) {
        const BinaryResult result = testing::run_binary_reading(dir.path(), c.words, input);
        EXPECT_EQ(result.status, 0) << result.standard_error;
        EXPECT_EQ(result.standard_output, c.progress);
        EXPECT_EQ(dir.read("prn.out"),
                  crlf(std::string(kSetup) + c.listing.substr(0, c.listing.size() - 1) + "\f" +
                       std::string(kReset)));
    }
    // With manual duplex the job in testPRN holds the listing of standard input.
    const BinaryResult result = testing::run_binary_reading(dir.path(), {"/DU", "/F", "-"}, input);
    EXPECT_EQ(result.status, 0) << result.standard_error;
    EXPECT_EQ(dir.read("testPRN"), crlf(std::string(kSetup) + stdin_listing + std::string(kReset)));
}

}  // namespace
}  // namespace jetlist
