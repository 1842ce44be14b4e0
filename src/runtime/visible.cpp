#include "runtime/visible.h"

namespace jetlist::runtime {

namespace {

// A control byte shows as the caret and the byte with this bit flipped: 27 as "[", 127 as "?".
constexpr unsigned char kControlBit = 0x40;

}  // namespace

void append_caret_form(unsigned char control, std::string& out) {
    out += kCaret;
    out += static_cast<char>(control ^ kControlBit);
}

std::string visible_controls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char byte : text) {
        const auto code = static_cast<unsigned char>(byte);
        if (is_control(code)) {
            append_caret_form(code, out);
        } else {
            out += byte;
        }
    }
    return out;
}

}  // namespace jetlist::runtime
