/*
 * Decodes single-byte text through a table of UTF-8 strings, one for each byte value. open fetches
 * the table and cleans it once, so convert only has to look bytes up. No state passes between
 * calls, and a text may be split at any byte.
 */
#include "runtime/eight_bit_decoder.h"

#include "runtime/utf8.h"
#include "runtime/utf8_transcoder.h"

namespace jetlist::runtime {

namespace {

// U+0080 to U+009F in UTF-8: C2 80 to C2 9F.
bool is_c1_control(std::string_view utf8) {
    // The bound leaves U+00A0 alone, as its second byte is A0.
    return utf8.size() == 2 && static_cast<unsigned char>(utf8[0]) == 0xC2 &&
           static_cast<unsigned char>(utf8[1]) < 0xA0;
}

}  // namespace

platform::Expected<EightBitDecoder, platform::Failure> EightBitDecoder::open(
    std::string_view charset) {
    platform::Expected<platform::SingleByteCharacters, platform::Failure> characters =
        platform::single_byte_characters(charset);
    if (!characters) return platform::unexpected(characters.error());
    bool keeps_ascii = true;
    for (std::size_t byte = 0; byte < characters->size(); ++byte) {
        std::string& utf8 = characters->at(byte);
        // Tested before the replacement below, which could make an undefined 3F look like a true
        // "?". One differing entry is enough to turn off the ASCII shortcut.
        if (byte < kFirstNonAsciiByte && (utf8.size() != 1 || utf8[0] != static_cast<char>(byte))) {
            keeps_ascii = false;
        }
        if (utf8.empty() || is_c1_control(utf8)) utf8.assign(1, kReplacementCharacter);
    }
    return EightBitDecoder(std::move(*characters), keeps_ascii);
}

void EightBitDecoder::convert(std::string_view piece, std::string& out) {
    while (!piece.empty()) {
        // With a set that changes ASCII the prefix is 0, and every byte goes through the table.
        std::size_t ascii = keeps_ascii_ ? ascii_prefix_length(piece) : 0;
        out.append(piece.substr(0, ascii));
        piece.remove_prefix(ascii);
        if (piece.empty()) return;
        out.append(characters_.at(static_cast<unsigned char>(piece.front())));
        piece.remove_prefix(1);
    }
}

}  // namespace jetlist::runtime
