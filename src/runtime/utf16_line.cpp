/*
 * Walks a UTF-8 line once and appends UTF-16 units and their byte offsets in step, with one extra
 * offset so that the end of the line is a valid index.
 */
#include "runtime/utf16_line.h"

#include "runtime/utf8.h"

namespace jetlist::runtime {

namespace {

constexpr char16_t kReplacementCharacter = u'\uFFFD';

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
            // Only one byte is passed over, so decoding resumes at the very next one.
            offsets_.push_back(at++);
            continue;
        }
        const Utf16Units character = utf16_units(decoded.code_point);
        offsets_.push_back(at);
        at += decoded.length;
        units_.push_back(character.first);
        if (!character.pair) continue;
        units_.push_back(character.second);
        // Here `at` is already past the character: four bytes starting at 3 record offsets 3 and
        // 7.
        offsets_.push_back(at);
    }
    offsets_.push_back(at);
}

}  // namespace jetlist::runtime
