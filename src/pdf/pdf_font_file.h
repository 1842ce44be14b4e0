#pragma once

#include <cstdint>

#include "pdf/pdf_file.h"
#include "pdf/pdf_fonts.h"
#include "platform/failure.h"

namespace jetlist::printer {

// Writes a font as the Type 0 font object `number` (and the objects it refers to): its
// glyphs subset to those looked up, under their own indices, which are the codes a content
// stream shows them by (two bytes each); their widths; what characters they read back as.
// When the font cannot be subset it is written without its glyphs, for a viewer to stand in
// for, and its file is named in the failure.
[[nodiscard]] platform::Outcome write_font(PdfFile& file, int32_t number, const PdfFont& font,
                                           FT_Face face);

}  // namespace jetlist::printer
