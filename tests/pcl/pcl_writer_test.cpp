#include "pcl/pcl_writer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "listing/page_geometry.h"
#include "support/expected_bytes.h"
#include "support/memory_channel.h"

namespace jetlist::printer {
namespace {

using testing::settings_with;

TEST(SetupSequence, RowsInOrderForRepresentativeWords) {
    // A C++ hex escape takes every hex digit that follows it, so the literal with ESC before E is
    // split in two; joined, it would be read as one number.
    const struct {
        std::vector<std::string_view> words;
        std::string_view expected;
    } cases[] = {
        {{}, "\x1b&l0O\x1b(s16.5H"},
        {{"/L", "/PC-8"}, "\x1b&l1O\x1b(10U\x1b(s16.5H"},
        {{"/S", "/CPI20"}, "\x1b&l0O\x1b&l12D\x1b(s20H\x1b(s6V"},
        {{"/S"}, "\x1b&l0O\x1b&l8D\x1b(s16.5H"},
        {{"/CPI20"}, "\x1b&l0O\x1b(s20H"},
        {{"/CPI10"}, "\x1b&l0O\x1b(s10H"},
        {{"/CPI12"}, "\x1b&l0O\x1b(s12H"},
        {{"/CPI16"}, "\x1b&l0O\x1b(s16.5H"},
        {{"/NO"}, "\x1b&l0O\x1b(s12H\x1b(s16.5H"},
        // One pitch, one paper: the later word wins.
        {{"/CPI20", "/CPI12", "/CPI10", "/CPI16"}, "\x1b&l0O\x1b(s16.5H"},
        {{"/CPI12", "/cpip"}, "\x1b&l0O\x1b(s1P\x1b(s1Q"},
        {{"/cpipq", "/cpip"}, "\x1b&l0O\x1b(s1P\x1b(s2Q"},
        {{"/PA", "/PL"}, "\x1b&l0O\x1b(s16.5H\x1b&l3A"},
        {{"/cpipq"}, "\x1b&l0O\x1b(s1P\x1b(s2Q"},
        {{"/cpipi"}, "\x1b&l0O\x1b(s1P\x1b(s1Q\x1b(s1S"},
        {{"/cpitest"}, "\x1b&l0O"},
        {{"/R", "/DARK", "/COLOR", "/PL", "/PA", "/DUI"},
         "\x1b"
         "E\x1b&l0O\x1b(s16.5H\x1b(s3B\x1b*r-4U\x1b*v14S\x1b&l26A\x1b&l1S"},
        {{"/L", "/DUI"}, "\x1b&l1O\x1b(s16.5H\x1b&l2S"},
        {{"/Microsoft", "/S", "/cpip"}, "\x1b&l0O\x1b(6J\x1b&l8D\x1b(s1P\x1b(s1Q"},
    };
    for (const auto& c : cases) {
        const JobSettings settings = settings_with(c.words);
        EXPECT_EQ(setup_sequence(settings, page_geometry(settings)), c.expected)
            << ::testing::PrintToString(c.words);
    }
}

std::string setup_for(const std::vector<std::string_view>& words) {
    const JobSettings settings = settings_with(words);
    return setup_sequence(settings, page_geometry(settings));
}

TEST(SheetLayout, SetUpIsLandscapeWithTheGuardLast) {
    // The guard comes after paper, duplex and pitch, and its column follows the pitch: 79 by
    // default, 50 with /CPI10 and 80 with /cpip.
    EXPECT_EQ(setup_for({"/M2"}), "\x1b&l1O\x1b(s16.5H\x1b&a79M");
    EXPECT_EQ(setup_for({"/M2", "/DUI", "/PA", "/CPI10"}),
              "\x1b&l1O\x1b(s10H\x1b&l26A\x1b&l2S\x1b&a50M");
    EXPECT_EQ(setup_for({"/M2", "/cpip"}), "\x1b&l1O\x1b(s1P\x1b(s1Q\x1b&k7.2289H\x1b&a80M");
    // /M1 must add nothing. The two sequences are compared with each other, so this holds whatever
    // /DUI itself writes.
    EXPECT_EQ(setup_for({"/M1", "/DUI"}), setup_for({"/DUI"}));
}

TEST(SheetLayout, FourUpSetUpIsPortraitWithTheTopLeftQuartersGuardLast) {
    EXPECT_EQ(setup_for({"/M4"}), "\x1b&l0O\x1b(s16.5H\x1b&a61M");
    EXPECT_EQ(setup_for({"/L", "/M4"}), setup_for({"/M4"}));
    // A4 at 10 characters per inch: 25 characters a quarter; duplex on the long edge.
    EXPECT_EQ(setup_for({"/M4", "/DUI", "/PA", "/CPI10"}),
              "\x1b&l0O\x1b(s10H\x1b&l26A\x1b&l1S\x1b&a35M");
    EXPECT_EQ(setup_for({"/M4", "/cpip"}), "\x1b&l0O\x1b(s1P\x1b(s1Q\x1b&k7.2289H\x1b&a61M");
    EXPECT_EQ(setup_for({"/M4", "/M2"}), setup_for({"/M2"}));
}

TEST(PclWriter, MovesBetweenQuartersSetTheirMarginsRowAndColumnAndOnlyASheetsEndFeeds) {
    const PagePlace top_left{0, 0, 61};
    const PagePlace top_right{64, 0, 125};
    const PagePlace bottom_left{0, 30, 61};
    const PagePlace bottom_right{64, 30, 125};
    const std::string back_to_top_left = "\x1b&a0L\x1b&a61M\x1b&a0C\f";
    const struct {
        PageTurn turn;
        std::string_view bytes;
    } cases[] = {
        {{false, top_left, top_right},
         "\x1b"
         "9\x1b&a64L\x1b&a125M\x1b&a0R\x1b&a64C"},
        {{false, top_right, bottom_left},
         "\x1b"
         "9\x1b&a0L\x1b&a61M\x1b&a30R\x1b&a0C"},
        {{false, bottom_left, bottom_right},
         "\x1b"
         "9\x1b&a64L\x1b&a125M\x1b&a30R\x1b&a64C"},
        {{true, bottom_right, top_left}, back_to_top_left},
        // A file that ends in a right quarter puts the margins back; in a left one they are
        // the set-up's already, and the line's end left the cursor in column 0.
        {{true, top_right, top_left}, back_to_top_left},
        {{true, bottom_left, top_left}, "\f"},
        {{true, top_left, top_left}, "\f"},
    };
    for (const auto& c : cases) {
        const std::string bytes = page_turn_sequence(c.turn);
        EXPECT_EQ(bytes, c.bytes) << ::testing::PrintToString(bytes);
        // Manual duplex reads the job back as text, which drops every carriage return.
        EXPECT_EQ(bytes.find('\r'), std::string::npos);
    }
}

std::string selections(const std::vector<TextEncoding>& files, const std::string& word_escape) {
    std::shared_ptr<testing::MemoryFile> printer_file;
    runtime::TextStream printer = testing::writing_stream(printer_file);
    JobSettings settings;
    settings.symbol_set_escape = word_escape;
    // One variable lives through the whole list of files, so what a file has to select depends on
    // what the ones before it left in force.
    SelectedTextSet selected = SelectedTextSet::job;
    for (TextEncoding encoding : files) {
        select_text_set(encoding, settings, selected, printer);
        // The bar ends each file's part, which makes a file that selects nothing visible as an
        // empty stretch.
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

// The bytes a UTF-8 file's pages write: its set selection, then each page turn in turn.
std::string turns(const std::vector<PageTurn>& pages, bool file_ends, const JobSettings& settings) {
    std::shared_ptr<testing::MemoryFile> printer_file;
    runtime::TextStream printer = testing::writing_stream(printer_file);
    PclWriter writer(printer, settings, {69, 44, 174});
    static_cast<void>(writer.begin_file("a.txt", TextEncoding::unicode, ListingKind::file));
    for (const PageTurn turn : pages) {
        if (file_ends) {
            writer.end_file(turn);
        } else {
            writer.turn_page(turn);
        }
        writer.write("|");
    }
    EXPECT_TRUE(printer.close());
    return printer_file->output;
}

TEST(PclWriter, PageTurnsFormFeedOrMoveBetweenHalvesAndDuplexPagesSelectTheirSetAgain) {
    const PagePlace left{0, 0, 79};
    const PagePlace right{82, 0, 161};
    const PageTurn new_sheet{true, {}, {}};
    const PageTurn to_right_half{false, left, right};
    const PageTurn sheet_after_right_half{true, right, left};
    const std::string to_right =
        "\x1b"
        "9\x1b&a82L\x1b&a161M\x1b&a0R\x1b&a82C";
    const std::string sheet_end = "\x1b&a0L\x1b&a79M\x1b&a0C\f";
    const std::vector<PageTurn> all = {new_sheet, to_right_half, sheet_after_right_half};
    const std::string unicode = "\x1b(18N\x1b&t83P";
    const JobSettings plain;
    EXPECT_EQ(turns(all, false, plain), unicode + "\f|" + to_right + "|" + sheet_end + "|");
    EXPECT_EQ(turns(all, true, plain), unicode + "\f|" + to_right + "|" + sheet_end + "|");
    // Manual duplex sends even pages as a job of their own: a file's later pages select its
    // set again, and the next file selects its own.
    const JobSettings duplex = settings_with({"/DU"});
    EXPECT_EQ(turns(all, false, duplex), unicode + "\f" + unicode + "|" + to_right + unicode + "|" +
                                             sheet_end + unicode + "|");
    EXPECT_EQ(turns(all, true, duplex), unicode + "\f|" + to_right + "|" + sheet_end + "|");
}

// What a file's page says of two printed lines, written whole or in their parts.
std::string two_lines(const JobSettings& settings, bool whole) {
    std::shared_ptr<testing::MemoryFile> printer_file;
    runtime::TextStream printer = testing::writing_stream(printer_file);
    PclWriter writer(printer, settings, {69, 44, 174});
    static_cast<void>(writer.begin_file("a.txt", TextEncoding::eight_bit, ListingKind::file));
    for (const std::string_view text : {"first", ""}) {
        if (whole) {
            writer.write_line("   1      ", text);
        } else {
            writer.write("   1      ");
            writer.write(text);
            writer.write(kLineEnd);
        }
    }
    writer.end_file({});
    EXPECT_TRUE(printer.close());
    return printer_file->output;
}

TEST(PclWriter, ALineWrittenWholeSaysWhatItsPartsSay) {
    // The first element is spelled out because it alone gives the list its element type; the bare
    // braces after it are converted to that type.
    for (const std::vector<std::string_view>& words :
         {std::vector<std::string_view>{}, {"/K"}, {"/DARK"}}) {
        const JobSettings settings = settings_with(words);
        EXPECT_EQ(two_lines(settings, true), two_lines(settings, false));
    }
    // The bytes are pinned as well, since the comparison above would also pass if both ways were
    // wrong alike. The form feed comes from end_file.
    EXPECT_EQ(two_lines(JobSettings{}, true), "   1      first\r\n   1      \r\n\f");
}

}  // namespace
}  // namespace jetlist::printer
