#pragma once

#include <cstdint>
#include <optional>

namespace jetlist::testing {

// WCAG's contrast of a colour (0xRRGGBB) with white, from 1 to 21.
double contrast_with_white(uint32_t colour);

// The hue of a colour in degrees, as HSV has it; nothing for a grey.
std::optional<double> hue(uint32_t colour);

}  // namespace jetlist::testing
