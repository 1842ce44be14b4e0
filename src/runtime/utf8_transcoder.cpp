#include "runtime/utf8_transcoder.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

#include "runtime/unaccented_forms.h"
#include "runtime/utf8.h"

namespace jetlist::runtime {

namespace {

using Status = DecodedCharacter::Status;

constexpr char32_t kBasicPlaneSize = 0x10000;

// The lead bytes of the well-formed two-byte characters, U+0080 to U+07FF.
constexpr unsigned char kFirstTwoByteLead = 0xC2;
constexpr unsigned char kLastTwoByteLead = 0xDF;

// The code point of a well-formed two-byte character at the start of the text (a Latin
// letter with an accent, the common case of text in a Western language), decoded in place.
std::optional<char32_t> two_byte_character(std::string_view text) {
    if (text.size() < 2) return std::nullopt;
    const auto lead = static_cast<unsigned char>(text[0]);
    const auto next = static_cast<unsigned char>(text[1]);
    if (lead < kFirstTwoByteLead || lead > kLastTwoByteLead || !is_continuation(next)) {
        return std::nullopt;
    }
    return static_cast<char32_t>(((lead & 0x1FU) << 6U) | (next & 0x3FU));
}

// The lead bytes of the well-formed three-byte characters, U+0800 to U+FFFF, and the second
// bytes that keep out overlong forms (after E0) and surrogates (after ED).
constexpr unsigned char kFirstThreeByteLead = 0xE0;
constexpr unsigned char kLastThreeByteLead = 0xEF;
constexpr unsigned char kSurrogateLead = 0xED;
constexpr unsigned char kLowestSecondAfterE0 = 0xA0;
constexpr unsigned char kHighestSecondAfterED = 0x9F;

// The code point of a well-formed three-byte character at the start of the text (a dash, a
// quote, a currency sign), decoded in place.
std::optional<char32_t> three_byte_character(std::string_view text) {
    if (text.size() < 3) return std::nullopt;
    const auto lead = static_cast<unsigned char>(text[0]);
    const auto second = static_cast<unsigned char>(text[1]);
    const auto third = static_cast<unsigned char>(text[2]);
    if (lead < kFirstThreeByteLead || lead > kLastThreeByteLead || !is_continuation(second) ||
        !is_continuation(third) || (lead == kFirstThreeByteLead && second < kLowestSecondAfterE0) ||
        (lead == kSurrogateLead && second > kHighestSecondAfterED)) {
        return std::nullopt;
    }
    return static_cast<char32_t>(((lead & 0x0FU) << 12U) | ((second & 0x3FU) << 6U) |
                                 (third & 0x3FU));
}

// A well-formed character of the basic plane at the start of the text, two or three bytes long.
struct BasicCharacter {
    char32_t code_point;
    std::size_t length;
};
std::optional<BasicCharacter> basic_plane_character(std::string_view text) {
    if (const std::optional<char32_t> code_point = two_byte_character(text)) {
        return BasicCharacter{*code_point, 2};
    }
    if (const std::optional<char32_t> code_point = three_byte_character(text)) {
        return BasicCharacter{*code_point, 3};
    }
    return std::nullopt;
}

// Copies the ASCII bytes at the start of a text to `out`, which has room for the whole text,
// eight at a time, and returns how many there are. The bytes after them in `out` are left
// changed: they are written over next.
std::size_t copy_ascii_prefix(std::string_view text, char* out) {
    constexpr uint64_t kHighBits = 0x8080808080808080ULL;
    std::size_t pos = 0;
    for (; pos + sizeof(uint64_t) <= text.size(); pos += sizeof(uint64_t)) {
        uint64_t word;
        std::memcpy(&word, text.data() + pos, sizeof word);
        std::memcpy(out + pos, &word, sizeof word);
        const uint64_t high = word & kHighBits;
        if (high == 0) continue;
        // The first byte of the text is the lowest of the word on a little-endian machine.
        const int skipped = std::endian::native == std::endian::little ? std::countr_zero(high)
                                                                       : std::countl_zero(high);
        return pos + static_cast<std::size_t>(skipped) / 8;
    }
    for (; pos < text.size() && static_cast<unsigned char>(text[pos]) < kFirstNonAsciiByte; ++pos) {
        out[pos] = text[pos];
    }
    return pos;
}

}  // namespace

platform::Expected<Utf8Transcoder, platform::Failure> Utf8Transcoder::open(
    std::string_view charset) {
    using platform::CharsetConverter;
    using platform::Expected;
    using platform::Failure;
    if (charset == kUtf8Charset) return Utf8Transcoder(std::nullopt);
    Expected<CharsetConverter, Failure> exact =
        CharsetConverter::open(charset, CharsetConverter::Missing::refuse);
    if (!exact) return platform::unexpected(exact.error());
    Expected<CharsetConverter, Failure> transliterating =
        CharsetConverter::open(charset, CharsetConverter::Missing::transliterate);
    if (!transliterating) return platform::unexpected(transliterating.error());
    // Without the letters' locale a letter with marks the set lacks becomes "?" instead.
    Expected<CharsetConverter, Failure> letters =
        CharsetConverter::open(charset, CharsetConverter::Missing::transliterate_letters);
    std::optional<CharsetConverter> letters_if_any;
    if (letters) letters_if_any.emplace(std::move(*letters));
    return Utf8Transcoder(
        Converters{std::move(*exact), std::move(*transliterating), std::move(letters_if_any)});
}

Utf8Transcoder::Utf8Transcoder(std::optional<Converters> converters)
    : converters_(std::move(converters)) {
    if (converters_) {
        basic_plane_.resize(kBasicPlaneSize);
        fill_ascii_table();
    }
}

// The national 7-bit sets put letters where ASCII has brackets and braces; those bytes then
// go through the table one by one instead of being copied.
void Utf8Transcoder::fill_ascii_table() {
    bool unchanged = true;
    bool one_byte = true;
    for (char32_t c = 0; c < kFirstNonAsciiByte; ++c) {
        const char byte = static_cast<char>(c);
        Entry& entry = basic_plane_[c];
        learn(entry, std::string_view(&byte, 1), c);
        if (entry.length != 1) {
            unchanged = one_byte = false;
            continue;
        }
        ascii_bytes_[c] = pool_[entry.offset];
        if (ascii_bytes_[c] != byte) unchanged = false;
    }
    ascii_form_ = unchanged  ? AsciiForm::unchanged
                  : one_byte ? AsciiForm::one_byte
                             : AsciiForm::table;
}

// Appends the character's conversion to the pool; the order of preference is the class's.
// Only a character that the set lacks is decomposed.
bool Utf8Transcoder::convert_character(std::string_view bytes, char32_t code_point) {
    if (converters_->exact.convert(bytes, pool_)) return true;
    const std::vector<std::string> forms = unaccented_forms(code_point);
    for (const std::string& form : forms) {
        if (converters_->exact.convert(form, pool_)) return true;
    }
    const std::size_t start = pool_.size();
    const auto replaced = [&] {
        return pool_.size() - start == 1 && pool_.back() == kReplacementCharacter;
    };
    if (!converters_->transliterating.convert(bytes, pool_)) return false;
    if (!replaced()) return true;
    pool_.resize(start);
    if (!forms.empty() && converters_->transliterating.convert(forms.back(), pool_) &&
        !replaced()) {
        return true;
    }
    pool_.resize(start);
    // A letter with a stroke or a bar (ł, đ, ħ) has no decomposition; it may have a letter.
    if (converters_->letters && converters_->letters->convert(bytes, pool_)) return true;
    pool_.resize(start);
    pool_.push_back(kReplacementCharacter);
    return true;
}

void Utf8Transcoder::learn(Entry& entry, std::string_view bytes, char32_t code_point) {
    const std::size_t start = pool_.size();
    if (!convert_character(bytes, code_point) || pool_.size() - start > UINT16_MAX) {
        pool_.resize(start);
        pool_.push_back(kReplacementCharacter);
    }
    entry.offset = static_cast<uint32_t>(start);
    entry.length = static_cast<uint16_t>(pool_.size() - start);
    entry.known = true;
}

Utf8Transcoder::Entry& Utf8Transcoder::entry_for(char32_t code_point) {
    return code_point < kBasicPlaneSize ? basic_plane_[code_point] : other_planes_[code_point];
}

void Utf8Transcoder::append_character(std::string_view bytes, char32_t code_point,
                                      std::string& out) {
    if (!converters_) {
        out.append(bytes);
        return;
    }
    Entry& entry = entry_for(code_point);
    if (!entry.known) learn(entry, bytes, code_point);
    // Most characters become one byte: a push is cheaper than an append.
    if (entry.length == 1) {
        out.push_back(pool_[entry.offset]);
    } else {
        out.append(pool_.data() + entry.offset, entry.length);
    }
}

void Utf8Transcoder::convert(std::string_view piece, std::string& out) {
    if (pending_size_ != 0) complete_pending(piece, out);
    if (pending_size_ == 0) convert_complete(piece, out);
}

// The bytes kept from the last piece are a lead byte and the continuation bytes that fit
// it; the new piece either completes the character, breaks it (then each kept byte is
// invalid on its own), or ends before it is whole.
void Utf8Transcoder::complete_pending(std::string_view& piece, std::string& out) {
    std::array<char, 4> joined = pending_;
    const std::size_t taken = std::min(piece.size(), joined.size() - pending_size_);
    std::copy_n(piece.data(), taken, joined.data() + pending_size_);
    const std::string_view text(joined.data(), pending_size_ + taken);
    const DecodedCharacter c = decode_character(text);
    switch (c.status) {
        case Status::complete:
            append_character(text.substr(0, c.length), c.code_point, out);
            piece.remove_prefix(c.length - pending_size_);
            pending_size_ = 0;
            break;
        case Status::invalid:
            out.append(pending_size_, kReplacementCharacter);
            pending_size_ = 0;
            break;
        case Status::incomplete:
            pending_ = joined;
            pending_size_ = text.size();
            piece = {};
            break;
    }
}

void Utf8Transcoder::append_ascii(std::string_view run, std::string& out) {
    switch (ascii_form_) {
        case AsciiForm::unchanged:
            out.append(run);
            break;
        case AsciiForm::one_byte: {
            const std::size_t start = out.size();
            out.resize(start + run.size());
            std::transform(run.begin(), run.end(), out.begin() + static_cast<std::ptrdiff_t>(start),
                           [this](char c) { return ascii_bytes_[static_cast<unsigned char>(c)]; });
            break;
        }
        case AsciiForm::table:
            for (const char c : run) {
                const Entry& entry = basic_plane_[static_cast<unsigned char>(c)];
                out.append(pool_.data() + entry.offset, entry.length);
            }
            break;
    }
}

// The text up to the first character that is neither ASCII nor a known character of the basic
// plane whose form is no longer than itself (most of a Western text: its letters, their accents,
// its dashes and quotes) is written straight into room made for it: it never grows. Returns how
// much it took.
std::size_t Utf8Transcoder::append_short_forms(std::string_view piece, std::string& out) {
    const std::size_t start = out.size();
    out.resize(start + piece.size());
    char* put = out.data() + start;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t run = copy_ascii_prefix(piece.substr(pos), put);
        put += run;
        pos += run;
        if (pos == piece.size()) break;
        const std::optional<BasicCharacter> c = basic_plane_character(piece.substr(pos));
        if (!c) break;
        const Entry& entry = basic_plane_[c->code_point];
        if (!entry.known || entry.length > c->length) break;
        // Most characters become one byte: a store is cheaper than a copy.
        if (entry.length == 1) {
            *put = pool_[entry.offset];
        } else {
            std::memcpy(put, pool_.data() + entry.offset, entry.length);
        }
        put += entry.length;
        pos += c->length;
    }
    out.resize(static_cast<std::size_t>(put - out.data()));
    return pos;
}

void Utf8Transcoder::convert_complete(std::string_view piece, std::string& out) {
    out.reserve(out.size() + piece.size());
    while (!piece.empty()) {
        if (converters_ && ascii_form_ == AsciiForm::unchanged) {
            piece.remove_prefix(append_short_forms(piece, out));
        } else if (converters_) {
            const std::size_t run = ascii_prefix_length(piece);
            append_ascii(piece.substr(0, run), out);
            piece.remove_prefix(run);
        } else {
            const std::size_t run = well_formed_prefix_length(piece);
            out.append(piece.substr(0, run));
            piece.remove_prefix(run);
        }
        if (piece.empty()) break;
        if (const std::optional<char32_t> code_point = two_byte_character(piece)) {
            append_character(piece.substr(0, 2), *code_point, out);
            piece.remove_prefix(2);
            continue;
        }
        const DecodedCharacter c = decode_character(piece);
        switch (c.status) {
            case Status::complete:
                append_character(piece.substr(0, c.length), c.code_point, out);
                piece.remove_prefix(c.length);
                break;
            case Status::invalid:
                out.push_back(kReplacementCharacter);
                piece.remove_prefix(1);
                break;
            case Status::incomplete:
                std::copy(piece.begin(), piece.end(), pending_.begin());
                pending_size_ = piece.size();
                piece = {};
                break;
        }
    }
}

void Utf8Transcoder::finish(std::string& out) {
    out.append(pending_size_, kReplacementCharacter);
    pending_size_ = 0;
}

}  // namespace jetlist::runtime
