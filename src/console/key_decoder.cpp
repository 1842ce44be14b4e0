/*
 * Turns the front of a terminal's raw input into one PC-style key and keeps no state between
 * calls. decode_key branches on the first byte, and the escape branch again on the second. A
 * length of 0 asks the caller to read more and call again with the longer input. Once settled is
 * true every branch takes at least one byte, so a caller that erases that length moves on.
 */
#include "console/key_decoder.h"

#include <array>
#include <optional>

#include "platform/ascii.h"

namespace jetlist::console {

namespace {

using platform::kEscape;
constexpr char kControlSequence = '[';
constexpr char kSingleShift = 'O';
constexpr int kUnknownCharacter = '?';

DecodedKey extended(std::size_t length, int scan_code) {
    return {length, 0, scan_code};
}

struct NamedKey {
    int name;
    int scan_code;
};

// The keys named by a final letter: ESC [ A, ESC O A, ESC [ 1 ; 5 A and the like.
constexpr std::array<NamedKey, 10> kLetterKeys = {{
    {'A', kScanUp},
    {'B', kScanDown},
    {'C', kScanRight},
    {'D', kScanLeft},
    {'H', kScanHome},
    {'F', kScanEnd},
    {'P', kScanF1},
    {'Q', kScanF1 + 1},
    {'R', kScanF1 + 2},
    {'S', kScanF1 + 3},
}};

// The keys named by a number: ESC [ 2 ~ and the like.
constexpr std::array<NamedKey, 20> kNumberedKeys = {{
    {1, kScanHome},    {7, kScanHome},    {2, kScanInsert},   {3, kScanDelete},  {4, kScanEnd},
    {8, kScanEnd},     {5, kScanPageUp},  {6, kScanPageDown}, {11, kScanF1},     {12, kScanF1 + 1},
    {13, kScanF1 + 2}, {14, kScanF1 + 3}, {15, kScanF1 + 4},  {17, kScanF1 + 5}, {18, kScanF1 + 6},
    {19, kScanF1 + 7}, {20, kScanF1 + 8}, {21, kScanF1 + 9},  {23, kScanF11},    {24, kScanF12},
}};

template <std::size_t N>
std::optional<int> find_key(const std::array<NamedKey, N>& keys, int name) {
    // A scan code may stand under two names (1 and 7 are both Home), but no name stands twice in a
    // table, so the first match is the only one.
    for (const NamedKey& key : keys) {
        if (key.name == name) return key.scan_code;
    }
    return std::nullopt;
}

bool is_parameter(char c) {
    return c >= 0x30 && c <= 0x3f;
}
bool is_intermediate(char c) {
    return c >= 0x20 && c <= 0x2f;
}
bool is_final(char c) {
    return c >= 0x40 && c <= 0x7e;
}
const DecodedKey kIncomplete{};
const DecodedKey kLoneEscape{1, kEscapeKey, 0};

// ESC [ parameters intermediates final.
DecodedKey control_sequence(std::string_view bytes, bool settled) {
    // The Linux console's F1..F5: ESC [ [ A .. ESC [ [ E.
    if (bytes.size() >= 3 && bytes[2] == kControlSequence) {
        if (bytes.size() == 3) return settled ? kLoneEscape : kIncomplete;
        // ESC [ [ C gives 59 + 2 = 61, the scan code of F3.
        if (bytes[3] >= 'A' && bytes[3] <= 'E') return extended(4, kScanF1 + (bytes[3] - 'A'));
        return {4, kEscapeKey, 0};
    }
    std::size_t at = 2;
    int number = 0;
    bool first_parameter = true;
    while (at < bytes.size() && is_parameter(bytes[at])) {
        if (bytes[at] == ';') first_parameter = false;
        // The bound stops number at 9999 at most, so a long run of digits cannot overflow it. ESC
        // [ 3 ; 5 ~ leaves 3, Delete: the modifier after the semicolon is passed over.
        if (first_parameter && platform::is_ascii_digit(bytes[at]) && number < 1000) {
            number = number * 10 + (bytes[at] - '0');
        }
        ++at;
    }
    while (at < bytes.size() && is_intermediate(bytes[at])) ++at;
    if (at == bytes.size()) return settled ? kLoneEscape : kIncomplete;
    // A byte that fits no sequence, a second ESC say, breaks it off: only the first ESC is taken,
    // and later calls decode the rest afresh.
    if (!is_final(bytes[at])) return kLoneEscape;
    const std::size_t length = at + 1;
    const std::optional<int> key =
        bytes[at] == '~' ? find_key(kNumberedKeys, number) : find_key(kLetterKeys, bytes[at]);
    return key ? extended(length, *key) : DecodedKey{length, kEscapeKey, 0};
}

// ESC O letter.
DecodedKey single_shift(std::string_view bytes, bool settled) {
    if (bytes.size() == 2) return settled ? kLoneEscape : kIncomplete;
    const std::optional<int> key = find_key(kLetterKeys, bytes[2]);
    return key ? extended(3, *key) : DecodedKey{3, kEscapeKey, 0};
}

DecodedKey escape_key(std::string_view bytes, bool settled) {
    if (bytes.size() == 1) return settled ? kLoneEscape : kIncomplete;
    if (bytes[1] == kControlSequence) return control_sequence(bytes, settled);
    if (bytes[1] == kSingleShift) return single_shift(bytes, settled);
    // ESC before any other byte is a key by itself, so ESC x comes out as two keys.
    return kLoneEscape;
}

// A UTF-8 lead byte and its continuation bytes.
DecodedKey utf8_key(std::string_view bytes, bool settled) {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    const std::size_t length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : 2;
    // The shift leaves the lead's payload bits: mask 0x1f, 0x0f or 0x07 for 2, 3 or 4 bytes. For
    // C3 A9 that is 3, then 3 * 64 + 0x29 = 233.
    int code_point = lead & (0x3f >> (length - 1));
    for (std::size_t i = 1; i < length; ++i) {
        if (i == bytes.size()) return settled ? DecodedKey{i, kUnknownCharacter, 0} : kIncomplete;
        const auto next = static_cast<unsigned char>(bytes[i]);
        // Takes only the bytes before the one that broke the character, which then begins the next
        // key.
        if ((next & 0xc0) != 0x80) return {i, kUnknownCharacter, 0};
        code_point = (code_point << 6) | (next & 0x3f);
    }
    // Zero, as E0 80 80 would give, must not be returned: code 0 announces an extended key.
    return {length, code_point > 0 && code_point < 256 ? code_point : kUnknownCharacter, 0};
}

}  // namespace

DecodedKey decode_key(std::string_view bytes, bool settled) {
    const auto first = static_cast<unsigned char>(bytes[0]);
    if (bytes[0] == kEscape) return escape_key(bytes, settled);
    if (first == 0) return extended(1, kScanCtrl2);
    // Bytes from 0x80 up that cannot lead a character fall through and count as one-byte keys with
    // their own value.
    if (first >= 0xc2 && first <= 0xf4) return utf8_key(bytes, settled);
    return {1, first, 0};
}

}  // namespace jetlist::console
