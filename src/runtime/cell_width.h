#pragma once

#include <cstddef>
#include <string_view>

namespace jetlist::runtime {

// The cells of a fixed-pitch line that a character fills, as terminals and editors count
// them: 2 for a wide East Asian character, 0 for a combining mark (it sits on the character
// before it), 1 for any other.
std::size_t character_cells(char32_t code_point);

// The cells of a UTF-8 text; a byte that is no part of a well-formed character fills one.
std::size_t count_cells(std::string_view text);

}  // namespace jetlist::runtime
