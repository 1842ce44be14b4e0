/*
 * Checks decode_key on byte strings as a terminal sends them: how many bytes the first key takes,
 * and which code and scan code it gives. The settled flag matters for input that stops in the
 * middle of a key, where a length of 0 asks for more bytes.
 */
#include "console/key_decoder.h"

#include <gtest/gtest.h>

#include <string>

namespace jetlist::console {
namespace {

TEST(DecodeKey, ExtendedKeysGiveZeroAndTheirScanCode) {
    struct Case {
        // A std::string rather than a C string, so that the NUL case keeps its one byte.
        std::string bytes;
        int scan_code;
    } cases[] = {
        {"\x1b[A", kScanUp},
        {"\x1b[B", kScanDown},
        {"\x1b[C", kScanRight},
        {"\x1b[D", kScanLeft},
        {"\x1bOA", kScanUp},
        {"\x1bOD", kScanLeft},
        {"\x1b[H", kScanHome},
        {"\x1b[F", kScanEnd},
        {"\x1bOH", kScanHome},
        {"\x1bOF", kScanEnd},
        {"\x1b[1~", kScanHome},
        {"\x1b[4~", kScanEnd},
        {"\x1b[7~", kScanHome},
        {"\x1b[8~", kScanEnd},
        {"\x1b[2~", kScanInsert},
        {"\x1b[3~", kScanDelete},
        {"\x1b[5~", kScanPageUp},
        {"\x1b[6~", kScanPageDown},
        {"\x1bOP", 59},
        {"\x1bOQ", 60},
        {"\x1bOR", 61},
        {"\x1bOS", 62},
        {"\x1b[11~", 59},
        {"\x1b[12~", 60},
        {"\x1b[13~", 61},
        {"\x1b[14~", 62},
        {"\x1b[15~", 63},
        {"\x1b[17~", 64},
        {"\x1b[18~", 65},
        {"\x1b[19~", 66},
        {"\x1b[20~", 67},
        {"\x1b[21~", 68},
        {"\x1b[23~", kScanF11},
        {"\x1b[24~", kScanF12},
        {"\x1b[[A", 59},
        {"\x1b[[E", 63},
        // Modifiers (Ctrl, Shift, Alt) are not told apart.
        {"\x1b[1;5A", kScanUp},
        {"\x1b[1;2P", 59},
        {"\x1b[3;5~", kScanDelete},
        {std::string(1, '\0'), kScanCtrl2},
    };
    for (const Case& c : cases) {
        for (const bool settled : {false, true}) {
            // The extra "x" belongs to the next key: for "\x1b[A" the decoder sees four bytes and
            // must take three. A complete sequence must decode alike whether or not the input has
            // settled.
            const DecodedKey key = decode_key(c.bytes + "x", settled);
            EXPECT_EQ(key.length, c.bytes.size()) << testing::PrintToString(c.bytes);
            EXPECT_EQ(key.code, 0) << testing::PrintToString(c.bytes);
            EXPECT_EQ(key.scan_code, c.scan_code) << testing::PrintToString(c.bytes);
        }
    }
}

// The length also tells what stays for the next call: ESC before "a" takes one byte and leaves the
// "a", while the euro sign takes all its three bytes though its code is only '?'. Literals such as
// "\x1b" "a" are split because the hex escape would otherwise take in the "a" as a digit.
TEST(DecodeKey, PlainKeysAndWholeUnknownSequences) {
    struct Case {
        std::string bytes;
        std::size_t length;
        int code;
    } cases[] = {
        {"a", 1, 'a'},
        {"\r", 1, '\r'},
        {"\x7f", 1, 0x7f},
        {"\x1b"
         "a",
         1, 27},  // ESC before a plain key: two keys
        {"\x1b\x1b", 1, 27},
        {"\xc3\xa9", 2, 0xe9},     // é
        {"\xe2\x82\xac", 3, '?'},  // the euro sign has no code below 256
        {"\xf0\x9f\x98\x80", 4, '?'},
        {"\xc3"
         "a",
         1, '?'},  // a lead byte without its continuation
        {"\xff", 1, 0xff},
        {"\x1b[99~", 5, 27},  // unknown sequences are one key: ESC
        {"\x1b[200~", 6, 27},
        {"\x1bOz", 3, 27},
        {"\x1b[\x01", 1, 27},  // not a sequence: the ESC alone
    };
    for (const Case& c : cases) {
        const DecodedKey key = decode_key(c.bytes, false);
        EXPECT_EQ(key.length, c.length) << testing::PrintToString(c.bytes);
        EXPECT_EQ(key.code, c.code) << testing::PrintToString(c.bytes);
    }
}

TEST(DecodeKey, UnfinishedSequenceWaitsUntilSettledThenItsEscapeIsTheKey) {
    for (const std::string bytes : {"\x1b", "\x1b[", "\x1bO", "\x1b[1;5", "\x1b[[", "\x1b[2"}) {
        EXPECT_EQ(decode_key(bytes, false).length, 0u) << testing::PrintToString(bytes);
        // Once settled, only the ESC is taken: "\x1b[1;5" gives length 1, and the four bytes
        // behind it remain to be decoded.
        const DecodedKey key = decode_key(bytes, true);
        EXPECT_EQ(key.length, 1u) << testing::PrintToString(bytes);
        EXPECT_EQ(key.code, 27) << testing::PrintToString(bytes);
    }
    // The first two of the euro sign's three bytes: an unfinished character waits in the same way,
    // but settles as '?' instead of ESC.
    EXPECT_EQ(decode_key("\xe2\x82", false).length, 0u);
    EXPECT_EQ(decode_key("\xe2\x82", true).code, '?');
}

}  // namespace
}  // namespace jetlist::console
