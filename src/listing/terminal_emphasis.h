#pragma once

#include <string_view>

#include "listing/page_writer.h"

namespace jetlist::printer {

// Applies the parameters of a terminal's "select graphic rendition" sequence (ESC "[" ... "m",
// the parameters without ESC "[" and "m") to an emphasis: 0 (or none) ends all, 1 bold,
// 3 italic, 4 underline (4:1 to 4:5 its styles, 4:0 none), 22, 23 and 24 end them, 30 to 37
// and 90 to 97 a colour of the palette, 38;5;n (38:5:n) one of the 256, 38;2;r;g;b
// (38:2::r:g:b, 38:2:r:g:b) any, 39 the colour's end. A colour prints darkened as far as
// white paper needs; one with a part past 255 is none. Backgrounds, blinking and the rest
// change nothing: on paper they have no form.
void apply_graphic_rendition(std::string_view parameters, Emphasis& emphasis);

}  // namespace jetlist::printer
