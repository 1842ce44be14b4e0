#pragma once

#include <optional>
#include <string>
#include <string_view>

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
    };

    // Nothing when iconv knows no such set (the name as `iconv -l` lists it).
    static std::optional<CharsetConverter> open(std::string_view charset, Missing missing);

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
    explicit CharsetConverter(Handle handle) : handle_(handle) {}
    Handle handle_;
};

}  // namespace jetlist::platform
