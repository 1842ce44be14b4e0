#include "console/key_decoder.h"

#include <optional>

namespace jetlist::console {

namespace {

constexpr char kEscape = '\x1b';
constexpr char kControlSequence = '[';
constexpr char kSingleShift = 'O';
constexpr int kUnknownCharacter = '?';

DecodedKey extended(std::size_t length, int scan_code) { return {length, 0, scan_code}; }

// The keys named by a final letter: ESC [ A, ESC O A, ESC [ 1 ; 5 A and the like.
std::optional<int> letter_key(char letter) {
    switch (letter) {
        case 'A': return kScanUp;
        case 'B': return kScanDown;
        case 'C': return kScanRight;
        case 'D': return kScanLeft;
        case 'H': return kScanHome;
        case 'F': return kScanEnd;
        case 'P': return kScanF1;
        case 'Q': return kScanF1 + 1;
        case 'R': return kScanF1 + 2;
        case 'S': return kScanF1 + 3;
        default: return std::nullopt;
    }
}

// The keys named by a number: ESC [ 2 ~ and the like.
std::optional<int> numbered_key(int number) {
    switch (number) {
        case 1: case 7: return kScanHome;
        case 2: return kScanInsert;
        case 3: return kScanDelete;
        case 4: case 8: return kScanEnd;
        case 5: return kScanPageUp;
        case 6: return kScanPageDown;
        case 11: case 12: case 13: case 14: case 15: return kScanF1 + (number - 11);
        case 17: case 18: case 19: case 20: case 21: return kScanF1 + 5 + (number - 17);
        case 23: return kScanF11;
        case 24: return kScanF12;
        default: return std::nullopt;
    }
}

bool is_parameter(char c) { return c >= 0x30 && c <= 0x3f; }
bool is_intermediate(char c) { return c >= 0x20 && c <= 0x2f; }
bool is_final(char c) { return c >= 0x40 && c <= 0x7e; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

const DecodedKey kIncomplete{};
const DecodedKey kLoneEscape{1, kEscapeKey, 0};

// ESC [ parameters intermediates final.
DecodedKey control_sequence(std::string_view bytes, bool settled) {
    // The Linux console's F1..F5: ESC [ [ A .. ESC [ [ E.
    if (bytes.size() >= 3 && bytes[2] == kControlSequence) {
        if (bytes.size() == 3) return settled ? kLoneEscape : kIncomplete;
        if (bytes[3] >= 'A' && bytes[3] <= 'E') return extended(4, kScanF1 + (bytes[3] - 'A'));
        return {4, kEscapeKey, 0};
    }
    std::size_t at = 2;
    int number = 0;
    bool first_parameter = true;
    while (at < bytes.size() && is_parameter(bytes[at])) {
        if (bytes[at] == ';') first_parameter = false;
        if (first_parameter && is_digit(bytes[at]) && number < 1000) {
            number = number * 10 + (bytes[at] - '0');
        }
        ++at;
    }
    while (at < bytes.size() && is_intermediate(bytes[at])) ++at;
    if (at == bytes.size()) return settled ? kLoneEscape : kIncomplete;
    if (!is_final(bytes[at])) return kLoneEscape;
    const std::size_t length = at + 1;
    const std::optional<int> key =
        bytes[at] == '~' ? numbered_key(number) : letter_key(bytes[at]);
    return key ? extended(length, *key) : DecodedKey{length, kEscapeKey, 0};
}

// ESC O letter.
DecodedKey single_shift(std::string_view bytes, bool settled) {
    if (bytes.size() == 2) return settled ? kLoneEscape : kIncomplete;
    const std::optional<int> key = letter_key(bytes[2]);
    return key ? extended(3, *key) : DecodedKey{3, kEscapeKey, 0};
}

DecodedKey escape_key(std::string_view bytes, bool settled) {
    if (bytes.size() == 1) return settled ? kLoneEscape : kIncomplete;
    if (bytes[1] == kControlSequence) return control_sequence(bytes, settled);
    if (bytes[1] == kSingleShift) return single_shift(bytes, settled);
    return kLoneEscape;
}

// A UTF-8 lead byte and its continuation bytes.
DecodedKey utf8_key(std::string_view bytes, bool settled) {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    const std::size_t length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : 2;
    int code_point = lead & (0x3f >> (length - 1));
    for (std::size_t i = 1; i < length; ++i) {
        if (i == bytes.size()) return settled ? DecodedKey{i, kUnknownCharacter, 0} : kIncomplete;
        const auto next = static_cast<unsigned char>(bytes[i]);
        if ((next & 0xc0) != 0x80) return {i, kUnknownCharacter, 0};
        code_point = (code_point << 6) | (next & 0x3f);
    }
    return {length, code_point > 0 && code_point < 256 ? code_point : kUnknownCharacter, 0};
}

}  // namespace

DecodedKey decode_key(std::string_view bytes, bool settled) {
    const auto first = static_cast<unsigned char>(bytes[0]);
    if (bytes[0] == kEscape) return escape_key(bytes, settled);
    if (first == 0) return extended(1, kScanCtrl2);
    if (first >= 0xc2 && first <= 0xf4) return utf8_key(bytes, settled);
    return {1, first, 0};
}

}  // namespace jetlist::console
