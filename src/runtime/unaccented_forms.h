#pragma once

#include <string>
#include <vector>

namespace jetlist::runtime {

// The forms of a character with fewer accents, as UTF-8, from the closest: its canonical
// decomposition with the combining marks dropped one at a time from the last, each recomposed.
// ǖ gives ü then u, š gives s, ế gives ê then e, the angstrom sign gives Å then A, the ohm
// sign gives Ω. A character without such a form (ASCII, ł, ж, 中, a Hangul syllable)
// gives none.
std::vector<std::string> unaccented_forms(char32_t code_point);

}  // namespace jetlist::runtime
