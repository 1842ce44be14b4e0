#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <string>

namespace jetlist::printer {

// A glyph's outline as the path operators of a content stream, in ems, filled by the
// nonzero rule; empty when FreeType cannot load it. A viewer draws no glyph 0 shown
// as text, so the missing-glyph box is drawn as this path.
std::string glyph_path(FT_Face face, uint32_t index);

}  // namespace jetlist::printer
