#include "runtime/utf16_line.h"

#include "runtime/utf8.h"

namespace jetlist::runtime {

namespace {

constexpr char16_t kReplacementCharacter = u'\uFFFD';
constexpr char32_t kFirstSupplementary = 0x10000;
constexpr char16_t kHighSurrogateBase = 0xD800;
constexpr char16_t kLowSurrogateBase = 0xDC00;
constexpr unsigned kSurrogateBits = 10;
constexpr char32_t kSurrogateMask = 0x3FF;

}  // namespace

void Utf16Line::assign(std::string_view utf8) {
    units_.clear();
    offsets_.clear();
    std::size_t at = 0;
    while (at < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[at]);
        if (lead < kFirstNonAsciiByte) {
            units_.push_back(lead);
            offsets_.push_back(at++);
            continue;
        }
        const DecodedCharacter decoded = decode_character(utf8.substr(at));
        if (decoded.status != DecodedCharacter::Status::complete) {
            units_.push_back(kReplacementCharacter);
            offsets_.push_back(at++);
            continue;
        }
        const char32_t value = decoded.code_point;
        offsets_.push_back(at);
        at += decoded.length;
        if (value < kFirstSupplementary) {
            units_.push_back(static_cast<char16_t>(value));
            continue;
        }
        const char32_t above = value - kFirstSupplementary;
        units_.push_back(static_cast<char16_t>(kHighSurrogateBase + (above >> kSurrogateBits)));
        units_.push_back(static_cast<char16_t>(kLowSurrogateBase + (above & kSurrogateMask)));
        offsets_.push_back(at);
    }
    offsets_.push_back(at);
}

}  // namespace jetlist::runtime
