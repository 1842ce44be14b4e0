/*
 * Shows control bytes in caret form and drops complete terminal sequences from text. scan_text
 * tells beforehand what a text holds, so a caller can pass over the filter. The filter handles one
 * byte at a time and keeps an unfinished sequence in held_ between calls, so one cut across pieces
 * is still recognised. After a line's last piece, finish_line must release what is still held.
 */
#include "printer/control_filter.h"

#include "runtime/visible.h"

namespace jetlist::printer {

namespace {

constexpr unsigned char kEscape = 0x1b;
constexpr unsigned char kSequenceOpener = '[';
constexpr unsigned char kTabByte = '\t';
constexpr unsigned char kHighBit = 0x80;

// The bytes of a terminal sequence after its ESC "[".
constexpr bool is_parameter(unsigned char byte) {
    return byte >= 0x30 && byte <= 0x3f;
}
constexpr bool is_intermediate(unsigned char byte) {
    return byte >= 0x20 && byte <= 0x2f;
}
constexpr bool is_final(unsigned char byte) {
    return byte >= 0x40 && byte <= 0x7e;
}

// The controls that lay out the text rather than command the printer.
constexpr bool is_layout_control(unsigned char byte) {
    return byte == '\t' || byte == '\n' || byte == '\r' || byte == '\f';
}

}  // namespace

TextScan scan_text(std::string_view text) {
    unsigned char tab = 0;
    unsigned char control = 0;
    unsigned char high = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        tab |= static_cast<unsigned char>(byte == kTabByte);
        control |= static_cast<unsigned char>(static_cast<int>(byte < runtime::kFirstPrintable) &
                                              static_cast<int>(byte != kTabByte));
        control |= static_cast<unsigned char>(byte == runtime::kDelete);
        // Bit 7 stays set once a byte had it: 0x41 then 0xc3 gives 0xc3.
        high |= byte;
    }
    return {tab != 0, control != 0, (high & kHighBit) != 0};
}

void ControlFilter::filter(std::string_view piece, std::string& out) {
    for (const char c : piece) put(static_cast<unsigned char>(c), out);
}

void ControlFilter::finish_line(std::string& out) {
    release(out);
}

void ControlFilter::put(unsigned char byte, std::string& out) {
    if (held_.size() == 1) {
        if (byte == kSequenceOpener) {
            held_ += static_cast<char>(byte);
            return;
        }
        // The ESC began no sequence. The current byte is then handled below on its own, and may
        // itself be an ESC to hold.
        release(out);
    } else if (!held_.empty()) {
        const auto last = static_cast<unsigned char>(held_.back());
        if (is_final(byte)) {
            // The sequence is complete and leaves no output: ESC "[1m" vanishes whole.
            held_.clear();
            return;
        }
        // Parameters come before intermediates.
        const bool continues =
            is_intermediate(byte) || (is_parameter(byte) && !is_intermediate(last));
        // The limit bounds what is held when no final byte comes.
        if (continues && held_.size() < kLongestTerminalSequence) {
            held_ += static_cast<char>(byte);
            return;
        }
        // The sequence is broken or too long, so it shows as text: ESC "[ 1" comes out as "^[[ 1",
        // since a parameter cannot follow the blank.
        release(out);
    }
    if (byte == kEscape) {
        held_ += static_cast<char>(byte);
    } else if (runtime::is_control(byte) && !is_layout_control(byte)) {
        runtime::append_caret_form(byte, out);
    } else {
        out += static_cast<char>(byte);
    }
}

// What is held shows as it is, its ESC in caret form.
void ControlFilter::release(std::string& out) {
    if (held_.empty()) return;
    runtime::append_caret_form(kEscape, out);
    // Copies from index 1, past the ESC already shown; a lone ESC adds nothing here.
    out.append(held_, 1);
    held_.clear();
}

}  // namespace jetlist::printer
