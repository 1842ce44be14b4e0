#pragma once

#include <cstdint>

namespace jetlist::printer {

// The least contrast with white paper that reads well (WCAG's for normal text).
inline constexpr double kLeastPaperContrast = 4.5;

// A colour (0xRRGGBB) as it prints on white paper: one whose contrast with white is below
// kLeastPaperContrast is darkened until it reaches it, its red, green and blue scaled alike,
// so that hue and saturation stay; a dark enough colour stays as it is.
uint32_t readable_on_paper(uint32_t colour);

}  // namespace jetlist::printer
