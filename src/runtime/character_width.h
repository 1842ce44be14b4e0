#pragma once

#include <cstdint>

namespace jetlist::runtime {

// The columns a character takes in a fixed-pitch line: 2 for a wide East Asian character, 0
// for one that sits on the character before it (a combining mark), 1 for the rest.
int32_t character_columns(char32_t code_point);

}  // namespace jetlist::runtime
