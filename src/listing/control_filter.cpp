#include "listing/control_filter.h"

#include <cstdint>
#include <cstring>

#include "platform/ascii.h"
#include "runtime/visible.h"

namespace jetlist::printer {

namespace {

constexpr auto kEscape = static_cast<unsigned char>(platform::kEscape);
constexpr unsigned char kSequenceOpener = '[';
// The final byte of a sequence that selects the graphic rendition: faces and colours.
constexpr unsigned char kGraphicRenditionFinal = 'm';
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

// A "select graphic rendition" that a terminal reads as faces and colours: ESC "[", numbers
// that semicolons and colons part, "m". A private marker ("<", "=", ">", "?": xterm's key
// modes, "ESC[>4;2m") or an intermediate byte makes it another command.
bool is_graphic_rendition(std::string_view held, unsigned char final_byte) {
    if (final_byte != kGraphicRenditionFinal) return false;
    return held.find_first_not_of("0123456789;:", 2) == std::string_view::npos;
}

// The controls that lay out the text rather than command the printer.
constexpr bool is_layout_control(unsigned char byte) {
    return byte == '\t' || byte == '\n' || byte == '\r' || byte == '\f';
}

// Sixteen bytes at a time: the compiler's vector extension becomes SIMD compares on every
// target, so a line costs about a memchr, whatever it holds.
using ByteBlock = unsigned char __attribute__((vector_size(16)));
using SignedBlock = signed char __attribute__((vector_size(16)));

bool any_byte(ByteBlock block) {
    uint64_t halves[2];
    std::memcpy(halves, &block, sizeof halves);
    return (halves[0] | halves[1]) != 0;
}

ByteBlock load_block(const char* bytes) {
    ByteBlock block;
    std::memcpy(&block, bytes, sizeof block);
    return block;
}

// Calls a function with every block of the text. A short text is padded with blanks, which
// are none of the kinds looked for; the last block of a longer one overlaps the block before
// it, and a byte looked at twice changes nothing.
template <typename Visit>
void for_each_block(std::string_view text, Visit visit) {
    constexpr std::size_t kBlock = sizeof(ByteBlock);
    if (text.size() < kBlock) {
        char padded[kBlock];
        std::memset(padded, ' ', kBlock);
        std::memcpy(padded, text.data(), text.size());
        visit(load_block(padded));
        return;
    }
    std::size_t at = 0;
    for (; at + kBlock <= text.size(); at += kBlock) visit(load_block(text.data() + at));
    if (at < text.size()) visit(load_block(text.data() + text.size() - kBlock));
}

// What a block of text holds, accumulated into the masks of the scan, each byte classed once:
// a byte plus one, as a signed byte, is above a blank exactly for the printable bytes, so a
// byte that is printable, a TAB or from 80 on has its high bit set in `allowed`; a control
// byte clears it for good.
struct BlockMasks {
    ByteBlock tab{};
    ByteBlock allowed = ~ByteBlock{};
    ByteBlock high{};

    void add(ByteBlock block) {
        const auto tabs = reinterpret_cast<ByteBlock>(block == kTabByte);
        const auto shifted = reinterpret_cast<SignedBlock>(block + 1);
        tab |= tabs;
        allowed &= reinterpret_cast<ByteBlock>(shifted > runtime::kFirstPrintable) | tabs | block;
        high |= block;
    }
};

}  // namespace

TextScan scan_text(std::string_view text) {
    BlockMasks masks;
    for_each_block(text, [&](ByteBlock block) { masks.add(block); });
    return {any_byte(masks.tab), any_byte(~masks.allowed & kHighBit),
            any_byte(masks.high & kHighBit)};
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
        release(out);
    } else if (!held_.empty()) {
        const auto last = static_cast<unsigned char>(held_.back());
        if (is_final(byte)) {
            if (noting_ && is_graphic_rendition(held_, byte)) {
                renditions_.push_back({out.size(), held_.substr(2)});
            }
            held_.clear();
            return;
        }
        // Parameters come before intermediates.
        const bool continues =
            is_intermediate(byte) || (is_parameter(byte) && !is_intermediate(last));
        if (continues && held_.size() < kLongestTerminalSequence) {
            held_ += static_cast<char>(byte);
            return;
        }
        release(out);
    }
    if (byte == kEscape) {
        held_ += static_cast<char>(byte);
    } else if (runtime::is_control(byte) && !is_layout_control(byte)) {
        caret_forms_.push_back(out.size());
        runtime::append_caret_form(byte, out);
    } else {
        out += static_cast<char>(byte);
    }
}

// What is held shows as it is, its ESC in caret form.
void ControlFilter::release(std::string& out) {
    if (held_.empty()) return;
    caret_forms_.push_back(out.size());
    runtime::append_caret_form(kEscape, out);
    out.append(held_, 1);
    held_.clear();
}

}  // namespace jetlist::printer
