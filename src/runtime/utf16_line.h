#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace jetlist::runtime {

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
