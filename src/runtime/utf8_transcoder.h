#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/charset_converter.h"
#include "runtime/text_conversion.h"

namespace jetlist::runtime {

// The target name under which the text stays UTF-8: only invalid bytes are replaced.
inline constexpr std::string_view kUtf8Charset = "UTF-8";

// What an invalid byte, and a character that the set can neither hold nor transliterate,
// becomes.
inline constexpr char kReplacementCharacter = '?';

// Turns UTF-8 text, given in pieces of any size, into one character set.
//
// - Each character becomes, in this order of preference: itself, when the set holds it; the
//   closest of its unaccented forms that the set holds (ǖ as ü, else u; š as s), so that a
//   letter keeps its letter; what the C library's transliterating conversion makes of it
//   (ж as zh, € as EUR in most 8-bit sets, … as ..., ½ as " 1/2 ", a byte order mark as
//   nothing); that of its plainest unaccented form (ѐ as e); the letter the C library's table
//   of letters with marks gives a letter that has no unaccented form (ł as l, đ as d); "?".
//   A listing counts the columns of the result.
// - Each byte that is no part of a well-formed character becomes one "?", so "\xE2\x82A"
//   gives "??A".
// - A character cut off at the end of a piece waits for the next piece; finish() writes a
//   character that the text leaves incomplete as one "?" per byte.
//
// Each distinct character is worked out once; later ones come from a table. A run of ASCII
// bytes that the set holds as they are, and for UTF-8 a run of well-formed text, is copied
// whole.
class Utf8Transcoder final : public TextConversion {
  public:
    // Fails when the character set is unknown. kUtf8Charset keeps the text as UTF-8.
    static platform::Expected<Utf8Transcoder, platform::Failure> open(std::string_view charset);

    // Appends the conversion of one piece of text.
    void convert(std::string_view piece, std::string& out) override;

    // Ends the text; the transcoder then starts afresh.
    void finish(std::string& out) override;

    // True while the end of a piece left a character incomplete.
    [[nodiscard]] bool has_pending() const override { return pending_size_ != 0; }

    // True when every ASCII byte converts into itself, so ASCII text needs no conversion.
    [[nodiscard]] bool keeps_ascii() const override { return ascii_form_ == AsciiForm::unchanged; }

  private:
    struct Entry {
        uint32_t offset = 0;  // into pool_
        uint16_t length = 0;
        bool known = false;
    };

    // The same set twice: one that refuses missing characters, one that transliterates them.
    struct Converters {
        platform::CharsetConverter exact;
        platform::CharsetConverter transliterating;
        std::optional<platform::CharsetConverter> letters;  // none without a "C.UTF-8" locale
    };

    explicit Utf8Transcoder(std::optional<Converters> converters);
    void fill_ascii_table();
    void convert_complete(std::string_view piece, std::string& out);
    void append_ascii(std::string_view run, std::string& out);
    [[nodiscard]] std::size_t append_short_forms(std::string_view piece, std::string& out);
    void append_character(std::string_view bytes, char32_t code_point, std::string& out);
    Entry& entry_for(char32_t code_point);
    void learn(Entry& entry, std::string_view bytes, char32_t code_point);
    [[nodiscard]] bool convert_character(std::string_view bytes, char32_t code_point);
    void complete_pending(std::string_view& piece, std::string& out);

    std::optional<Converters> converters_;  // none: the text stays UTF-8
    // How ASCII bytes convert: all unchanged (copied), each into one byte (ascii_bytes_), or
    // some into several (through the table).
    enum class AsciiForm { unchanged, one_byte, table };
    AsciiForm ascii_form_ = AsciiForm::unchanged;
    std::array<char, 128> ascii_bytes_{};
    std::vector<Entry> basic_plane_;                    // U+0000 to U+FFFF
    std::unordered_map<char32_t, Entry> other_planes_;  // the rest
    std::string pool_;                                  // the bytes of all entries
    std::array<char, 4> pending_{};
    std::size_t pending_size_ = 0;
};

}  // namespace jetlist::runtime
