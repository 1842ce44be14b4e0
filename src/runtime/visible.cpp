#include "runtime/visible.h"

namespace jetlist::runtime {

namespace {

constexpr char kCaret = '^';
constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kDelete = 0x7f;
// A control byte shows as the caret and the byte with this bit flipped: 27 as "[", 127 as "?".
constexpr unsigned char kControlBit = 0x40;

}  // namespace

std::string visible_controls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char byte : text) {
        const auto code = static_cast<unsigned char>(byte);
        if (code < kFirstPrintable || code == kDelete) {
            out += kCaret;
            out += static_cast<char>(code ^ kControlBit);
        } else {
            out += byte;
        }
    }
    return out;
}

}  // namespace jetlist::runtime
