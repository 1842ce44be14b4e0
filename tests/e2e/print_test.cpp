// Runs the built program in a temporary directory and compares whole outputs.
#include <gtest/gtest.h>

#include <string>

#include "console/build_stamp.h"
#include "support/run_binary.h"
#include "support/expected_bytes.h"
#include "support/temp_dir.h"

namespace jetlist {
namespace {

using testing::crlf;
using testing::header;
using testing::numbered;

using testing::BinaryResult;
using testing::run_binary;
using testing::TempDir;

constexpr int kFailureStatus = 255;  // -1 as the system reports it




constexpr std::string_view kPortraitSetup = "\x1b&l0O\x1b(s16.5H";
constexpr std::string_view kReset = "\x1b" "E";

const std::string kDemo = "alpha\n" + std::string(120, 'x') + "\n\n";
const std::string kDemoListing =
    header("demo.txt", 1) + "   1      alpha\n   2      " + std::string(115, 'x') +
    "\n   2+     xxxxx\n   3      \n\f";

TEST(EndToEnd, TypicalLandscapeRun) {
    TempDir dir;
    std::string source;
    for (int i = 1; i <= 100; ++i) source += "line " + std::to_string(i) + "\n";
    dir.write("a.txt", source);
    const BinaryResult result = run_binary(dir.path(), {"/PC-8", "/L", "a.txt"});
    EXPECT_EQ(result.status, 0);
    std::string expected = "\x1b&l1O\x1b(10U\x1b(s16.5H" + header("a.txt", 1);
    for (int i = 1; i <= 100; ++i) {
        if (i == 43 || i == 85) expected += "\f" + header("a.txt", i == 43 ? 2 : 3);
        expected += numbered(i, "line " + std::to_string(i) + "\n");
    }
    expected += "\f" + std::string(kReset);
    EXPECT_EQ(dir.read("prn.out"), crlf(expected));
    EXPECT_EQ(result.standard_output, "\r\nNow printing file a.txt");
    EXPECT_EQ(result.standard_error, " source characters per line 152, source lines per page 42 ");
}

TEST(EndToEnd, WorkedExampleToTheTestFile) {
    TempDir dir;
    dir.write("demo.txt", kDemo);
    const BinaryResult result = run_binary(dir.path(), {"demo.txt", "/F"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(dir.read("testPRN"), crlf(std::string(kPortraitSetup) + kDemoListing) + "\x1b" "E");
    EXPECT_FALSE(dir.exists("prn.out"));
}

TEST(EndToEnd, SeveralFilesMissingOnesAndPrinterDuplex) {
    TempDir dir;
    dir.write("demo.txt", kDemo);
    const BinaryResult result =
        run_binary(dir.path(), {"demo.txt", "missing.txt", "/DUI", "demo.txt", "/README"});
    EXPECT_EQ(result.status, kFailureStatus);
    EXPECT_EQ(result.standard_error, " source characters per line 115, source lines per page 57 "
                                     "\a\r\n missing.txt was not found ! \a");
    EXPECT_EQ(result.standard_output,
              "\r\nNow printing file demo.txt\r\nNow printing file demo.txt");
    // "/README" is the reset option, never a file; the job ends back in one-sided printing.
    EXPECT_EQ(dir.read("prn.out"), crlf("\x1b" "E" + std::string(kPortraitSetup) + "\x1b&l1S" + kDemoListing +
                                        kDemoListing + "\x1b" "E\x1b&l0S"));
}

TEST(EndToEnd, ARejectedOptionEndsTheRunBeforeAnyPrinting) {
    TempDir dir;
    dir.write("demo.txt", kDemo);
    const BinaryResult result = run_binary(dir.path(), {"demo.txt", "/L", "/H12x"});
    EXPECT_EQ(result.status, kFailureStatus);
    EXPECT_EQ(result.standard_error, "\a\r\n Unknown option /H12x - program aborted!\a\r\n");
    EXPECT_EQ(result.standard_output, "");
    EXPECT_FALSE(dir.exists("prn.out"));
}

std::string usage_screen() {
    return crlf(
        "\n   jetlist (options) file1 ... file9 (options)..."
        "\n    where file1 ... file9 may contain wild cards "
        "\n    The /R option sends a reset to the printer before printing"
        "\n    The /F option causes the output to be sent to the file TESTPRN "
        "\n    The /Hxx option starts the printing with line xx "
        "\n    The /Txx option ends the printing with line xx "
        "\n    The /Ixx option sets the initial page number to xx"
        "\n    The /N option stops the printing of line numbers"
        "\n    The /COLOR option selects the color cartridge when the"
        "\n         black cartridge is empty or gone"
        "\n    The /CPIxx option selects the number of characters per inch"
        "\n         where xx is 10, 12 , 16 , or 20"
        "\n         /cpip selects a proportional font about 14 cpi"
        "\n         /cpipq selects the proportional font with letter quality print"
        "\n         /cpipi selects the proportional font with italic mode print"
        "\n         /cpipq and /cpipi turns off the headers and the line numbers"
        "\n    The /S option puts the printer in 8 lpi mode"
        "\n    The /S option with /CPI20 puts the printer in 12 lpi mode"
        "\n         and reduces the font height to 6 point mode"
        "\n    The /L option puts the printer in landscape mode"
        "\n    The /D option adds an extra linefeed for double space mode"
        "\n    The /DU option prints the odd pages and then the even pages"
        "\n        The user will need reload the odd pages after the prompt"
        "\n    The /DUI option sets the printers duplex option"
        "\n    The /DARK option sets the printers bold option for darker print"
        "\n    The /PA option sets the paper size to A4 (210x297 mm)"
        "\n    The /PL option sets the paper size to legal (8.5x14 in)"
        "\n    The /Wx option sets the destination printer LPT 1,2, or 3"
        "\n         /W1 or /W2 or /W3 - the default is the default printer"
        "\n    The /C option adds a name or comment to the header on page 1"
        "\n      for example:  /C\"Pat Quillon\" or /c\"windows IS a virus!\""
        "\n    The /B option issues new page after a user specified string is found"
        "\n      for example:  /b\"page break\" or /b\"new page\""
        "\n version 1.05 compiled on " +
        console::build_date() + " at " + console::build_time());
}

TEST(EndToEnd, UsageScreenForItsFourCallers) {
    const std::string pause = "\n\r press any key";
    const std::string prompt =
        "\n\r \a I thought you wanted to print something?\a\n Press a key to continue";
    const struct {
        std::vector<std::string> words;
        int status;
        std::string console;  // what the run without a terminal writes to standard error
    } cases[] = {
        {{}, 0, crlf(pause)},
        {{"/L", "/F"}, kFailureStatus, crlf(prompt + pause)},
        {{"/?"}, 0, crlf(pause)},
        {{"/L", "/Px", "file.txt"}, kFailureStatus, crlf(pause)},
        {{"--help"}, 0, crlf(pause)},
        {{"/L", "--"}, kFailureStatus, crlf(prompt + pause)},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const BinaryResult result = run_binary(dir.path(), c.words);
        EXPECT_EQ(result.status, c.status) << ::testing::PrintToString(c.words);
        EXPECT_EQ(result.standard_output, usage_screen()) << ::testing::PrintToString(c.words);
        EXPECT_EQ(result.standard_error, c.console) << ::testing::PrintToString(c.words);
        EXPECT_FALSE(dir.exists("prn.out"));
    }
}

TEST(EndToEnd, VersionAndAbsolutePaths) {
    TempDir dir;
    dir.write("demo.txt", kDemo);
    BinaryResult result = run_binary(dir.path(), {"--version"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.standard_output, "jetlist version 1.05\r\n");

    result = run_binary(dir.path(), {"/F", "--", dir.file("demo.txt")});
    EXPECT_EQ(result.status, 0);
    std::string listing = kDemoListing;
    listing.replace(listing.find("demo.txt"), 8, dir.file("demo.txt"));
    EXPECT_EQ(dir.read("testPRN"), crlf(std::string(kPortraitSetup) + listing + "\x1b" "E"));
}

}  // namespace
}  // namespace jetlist
