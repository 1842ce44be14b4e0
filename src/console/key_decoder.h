#pragma once

#include <cstddef>
#include <string_view>

namespace jetlist::console {

// One key taken from the bytes a terminal sent.
struct DecodedKey {
    std::size_t length = 0;  // bytes the key took; 0: the bytes begin a key not yet complete
    int code = 0;            // the character code; 0 for an extended key
    int scan_code = 0;       // an extended key's PC scan code
};

// PC scan codes of the extended keys a terminal sends as escape sequences.
inline constexpr int kScanUp = 72;
inline constexpr int kScanDown = 80;
inline constexpr int kScanLeft = 75;
inline constexpr int kScanRight = 77;
inline constexpr int kScanHome = 71;
inline constexpr int kScanEnd = 79;
inline constexpr int kScanPageUp = 73;
inline constexpr int kScanPageDown = 81;
inline constexpr int kScanInsert = 82;
inline constexpr int kScanDelete = 83;
inline constexpr int kScanF1 = 59;  // F1..F10 follow one another
inline constexpr int kScanF11 = 133;
inline constexpr int kScanF12 = 134;
inline constexpr int kScanCtrl2 = 3;  // the NUL key

inline constexpr int kEscapeKey = 27;

// Decodes the first key of bytes (not empty). settled: no more bytes are coming soon, so a
// sequence that has not ended is no sequence: its ESC is the key of its own. An escape
// sequence a terminal sends for an extended key, its modifiers ignored, gives the code 0 and
// the key's scan code; an unknown sequence is taken whole as ESC, so one key press stays one
// key; a UTF-8 character is one key, its code the character's when it is below 256.
DecodedKey decode_key(std::string_view bytes, bool settled);

}  // namespace jetlist::console
