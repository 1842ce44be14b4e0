#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/failure.h"

namespace jetlist::platform {

// A conversion from UTF-8 into one character set through the C library's iconv.
class CharsetConverter {
  public:
    // What becomes of a character that the set lacks.
    enum class Missing {
        refuse,  // the conversion fails
        // It is written as its nearest form (“ as ", € as EUR, … as ...) or, when there is
        // none, as "?". glibc takes its transliterations from the LC_CTYPE locale; the
        // program never sets one, so they are those of the "C" locale, the same on every
        // machine.
        transliterate,
        // It is written as the letter glibc's table of letters with marks gives it (ł as l,
        // đ as d, ø as o), taken from the "C.UTF-8" locale while the conversion runs, or as
        // "?". That table has no other scripts' letters, so it comes after the one above.
        transliterate_letters,
    };

    // Fails to open when iconv knows no such set (the name as `iconv -l` lists it), or, for
    // letters, to load the "C.UTF-8" locale when the system has none.
    static Expected<CharsetConverter, Failure> open(std::string_view charset, Missing missing);

    CharsetConverter(CharsetConverter&& other) noexcept;
    CharsetConverter& operator=(CharsetConverter&& other) noexcept;
    CharsetConverter(const CharsetConverter&) = delete;
    CharsetConverter& operator=(const CharsetConverter&) = delete;
    ~CharsetConverter();

    // Converts a whole, well-formed UTF-8 text and appends the result; false, with nothing
    // appended, when iconv refuses it (or a character is missing from the set and the
    // converter refuses those).
    bool convert(std::string_view utf8, std::string& out);

  private:
    using Handle = void*;  // iconv_t, kept out of this header
    using Locale = void*;  // locale_t, likewise
    CharsetConverter(Handle handle, Locale locale) : handle_(handle), locale_(locale) {}
    bool convert_in_locale(std::string_view utf8, std::string& out);
    Handle handle_;
    Locale locale_;  // the locale whose transliterations apply; none for the program's own
};

// The UTF-8 form of each byte of a single-byte character set, by byte value: an empty string
// for a byte the set does not define. Fails to open when iconv knows no such set.
using SingleByteCharacters = std::array<std::string, 256>;
Expected<SingleByteCharacters, Failure> single_byte_characters(std::string_view charset);

}  // namespace jetlist::platform
