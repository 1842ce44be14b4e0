#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace jetlist::runtime {

// A character in UTF-16: one unit, or past the basic plane a pair of surrogates.
struct Utf16Units {
    char16_t first;
    char16_t second;  // of a pair only
    bool pair;
};

constexpr Utf16Units utf16_units(char32_t code_point) {
    constexpr char32_t kFirstSupplementary = 0x10000;
    constexpr char16_t kHighSurrogateBase = 0xD800;
    constexpr char16_t kLowSurrogateBase = 0xDC00;
    constexpr unsigned kSurrogateBits = 10;
    constexpr char32_t kSurrogateMask = 0x3FF;
    if (code_point < kFirstSupplementary) return {static_cast<char16_t>(code_point), 0, false};
    const char32_t above = code_point - kFirstSupplementary;
    return {static_cast<char16_t>(kHighSurrogateBase + (above >> kSurrogateBits)),
            static_cast<char16_t>(kLowSurrogateBase + (above & kSurrogateMask)), true};
}

// One line of UTF-8 text as UTF-16 code units, for libraries that count in those units, with
// the way back from a unit's index to the byte offset in the UTF-8 text. Its buffers are kept
// from line to line, so a long run of lines allocates only when a line is longer than before.
class Utf16Line {
  public:
    // Takes a new line. A byte that is no part of a well-formed character becomes one
    // U+FFFD unit of its own, so that every byte still has a place.
    void assign(std::string_view utf8);

    std::u16string_view units() const { return {units_.data(), units_.size()}; }

    // The byte offset of a unit index (0 to the number of units). The second unit of a
    // surrogate pair maps to the end of its character: a stretch never splits a character,
    // and one that begins or ends inside a pair holds all of it or none.
    std::size_t byte_offset(std::size_t unit_index) const { return offsets_[unit_index]; }

  private:
    std::vector<char16_t> units_;
    std::vector<std::size_t> offsets_;  // one per unit and one for the end
};

}  // namespace jetlist::runtime
