#include "runtime/utf8.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace jetlist::runtime {

namespace {

using Status = DecodedCharacter::Status;

constexpr uint64_t kHighBits = 0x8080808080808080ULL;
constexpr unsigned char kFirstPrintableByte = 0x20;
constexpr unsigned char kDeleteByte = 0x7F;
constexpr char kTab = '\t';

uint64_t load_word(const char* p) {
    uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// The range that the second byte of a character must lie in; it is narrower than 80..BF
// after E0, ED, F0 and F4, which is how overlong forms, surrogates and values past
// U+10FFFF are kept out.
struct SecondByteRange {
    unsigned char low, high;
};

SecondByteRange second_byte_range(unsigned char lead) {
    switch (lead) {
        case 0xE0:
            return {0xA0, 0xBF};
        case 0xED:
            return {0x80, 0x9F};
        case 0xF0:
            return {0x90, 0xBF};
        case 0xF4:
            return {0x80, 0x8F};
        default:
            return {0x80, 0xBF};
    }
}

}  // namespace

std::size_t sequence_length(unsigned char lead) {
    if (lead < kFirstNonAsciiByte) return 1;
    // C0 and C1 could only spell values up to 7F, which one byte already holds.
    if (lead < 0xC2) return 0;
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    if (lead < 0xF5) return 4;
    return 0;
}

DecodedCharacter decode_character(std::string_view text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char lead = bytes[0];
    const std::size_t length = sequence_length(lead);
    if (length == 1) return {Status::complete, 1, lead};
    if (length == 0) return {Status::invalid, 1, 0};

    const SecondByteRange second = second_byte_range(lead);
    // The mask keeps the lead's payload bits: 1F, 0F or 07 for lengths 2, 3 and 4. E2 82 AC gives
    // 2, then 82, then 20AC.
    char32_t value = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        // Tested before the byte is read. The earlier bytes have all fitted, so E2 82 is
        // incomplete, while E0 80 has already failed.
        if (i == text.size()) return {Status::incomplete, i, 0};
        const unsigned char byte = bytes[i];
        const bool fits =
            i == 1 ? byte >= second.low && byte <= second.high : is_continuation(byte);
        // Length 1 lets a caller resume right after the lead, since the byte that did not fit may
        // begin a character itself.
        if (!fits) return {Status::invalid, 1, 0};
        value = (value << 6) | (byte & 0x3F);
    }
    return {Status::complete, length, value};
}

std::size_t ascii_prefix_length(std::string_view text) {
    const char* const begin = text.data();
    const char* p = begin;
    const char* const end = begin + text.size();
    while (end - p >= static_cast<std::ptrdiff_t>(sizeof(uint64_t))) {
        const uint64_t high = load_word(p) & kHighBits;
        if (high != 0) {
            // The lowest set mark is the first byte from 80 on, when the word was loaded
            // with its first byte lowest.
            if constexpr (std::endian::native == std::endian::little) {
                // A mark is bit 7 of its byte, so a third byte gives 23 trailing zeros, and 23 / 8
                // = 2 bytes to skip.
                p += static_cast<unsigned>(std::countr_zero(high)) / 8;
                return static_cast<std::size_t>(p - begin);
            }
            break;
        }
        p += sizeof(uint64_t);
    }
    while (p != end && static_cast<unsigned char>(*p) < kFirstNonAsciiByte) ++p;
    return static_cast<std::size_t>(p - begin);
}

namespace {

#if defined(__SSE2__)
// The printable bytes of sixteen, as a mask with a bit a byte: shifted by 0x60, the printable
// bytes are the signed ones below -33 (0xDF, DEL shifted). With `tabs` a TAB stands too, and
// the TABs' own mask is given.
uint32_t printable_block(const char* at, bool tabs, uint32_t& tab_mask) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i printable =
        _mm_cmplt_epi8(_mm_add_epi8(bytes, _mm_set1_epi8(0x60)), _mm_set1_epi8(-33));
    if (!tabs) return static_cast<uint32_t>(_mm_movemask_epi8(printable));
    const __m128i tab_bytes = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(kTab));
    tab_mask = static_cast<uint32_t>(_mm_movemask_epi8(tab_bytes));
    return static_cast<uint32_t>(_mm_movemask_epi8(_mm_or_si128(printable, tab_bytes)));
}
#endif

}  // namespace

PrintablePrefix printable_prefix(std::string_view text, bool tabs) {
    const char* const begin = text.data();
    const char* p = begin;
    const char* const end = begin + text.size();
    bool tab = false;
#if defined(__SSE2__)
    constexpr std::ptrdiff_t kBlock = sizeof(__m128i);
    constexpr uint32_t kBlockFull = 0xFFFF;
    for (uint32_t tab_mask = 0; end - p >= kBlock; p += kBlock) {
        const uint32_t standing = printable_block(p, tabs, tab_mask);
        if (standing != kBlockFull) {
            const auto length = static_cast<unsigned>(std::countr_one(standing));
            tab = tab || (tab_mask & ((1U << length) - 1)) != 0;
            return {static_cast<std::size_t>(p - begin) + length, tab};
        }
        tab = tab || tab_mask != 0;
    }
#endif
    for (; p != end; ++p) {
        const auto byte = static_cast<unsigned char>(*p);
        if (tabs && byte == kTab) {
            tab = true;
        } else if (byte < kFirstPrintableByte || byte >= kDeleteByte) {
            break;
        }
    }
    return {static_cast<std::size_t>(p - begin), tab};
}

std::size_t well_formed_prefix_length(std::string_view text) {
    std::size_t pos = 0;
    for (;;) {
        pos += ascii_prefix_length(text.substr(pos));
        if (pos == text.size()) return pos;
        const DecodedCharacter c = decode_character(text.substr(pos));
        if (c.status != Status::complete) return pos;
        pos += c.length;
    }
}

bool looks_like_utf8(std::string_view sample) {
    const std::size_t well_formed = well_formed_prefix_length(sample);
    // The size test also keeps decode_character from being given an empty text.
    if (well_formed != sample.size() &&
        decode_character(sample.substr(well_formed)).status != Status::incomplete) {
        return false;
    }
    // The counts differ only if a multi-byte character was found, so plain ASCII and an empty
    // sample give false.
    return count_characters(sample.substr(0, well_formed)) != well_formed;
}

std::size_t count_characters(std::string_view text) {
    std::size_t continuations = 0;
    std::size_t i = 0;
    // A continuation byte is 10xxxxxx: bit 7 set and bit 6 clear, counted eight at a time.
    for (; i + sizeof(uint64_t) <= text.size(); i += sizeof(uint64_t)) {
        const uint64_t word = load_word(text.data() + i);
        // The shift lines up each byte's bit 6 with its bit 7: A9 is marked, C3 is not. Bits that
        // cross into the next byte land in bit 0 and are masked off.
        const uint64_t marks = word & ~(word << 1) & kHighBits;
        continuations += static_cast<std::size_t>(__builtin_popcountll(marks));
    }
    for (; i < text.size(); ++i) {
        if (is_continuation(static_cast<unsigned char>(text[i]))) ++continuations;
    }
    return text.size() - continuations;
}

}  // namespace jetlist::runtime
