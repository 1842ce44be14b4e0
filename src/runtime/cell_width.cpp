/*
 * Counts fixed-pitch cells with utf8proc's widths and categories. count_cells takes runs of ASCII
 * at one cell a byte and sends other well-formed characters to character_cells.
 */
#include "runtime/cell_width.h"

#include <utf8proc.h>

#include "runtime/utf8.h"

namespace jetlist::runtime {

std::size_t character_cells(char32_t code_point) {
    const int width = utf8proc_charwidth(static_cast<utf8proc_int32_t>(code_point));
    if (width > 0) return static_cast<std::size_t>(width);
    // Marks take no cell; a character utf8proc gives no width that is not a mark (an
    // unassigned one) still fills one.
    const utf8proc_category_t category =
        utf8proc_category(static_cast<utf8proc_int32_t>(code_point));
    // Width 0 alone does not prove a mark: a control character has it too, but its category is not
    // among these three, so it counts as 1.
    const bool mark = category == UTF8PROC_CATEGORY_MN || category == UTF8PROC_CATEGORY_ME ||
                      category == UTF8PROC_CATEGORY_CF;
    return mark ? 0 : 1;
}

std::size_t count_cells(std::string_view text) {
    std::size_t cells = 0;
    while (!text.empty()) {
        const std::size_t ascii = ascii_prefix_length(text);
        cells += ascii;
        text.remove_prefix(ascii);
        if (text.empty()) break;
        const DecodedCharacter decoded = decode_character(text);
        if (decoded.status == DecodedCharacter::Status::complete) {
            cells += character_cells(decoded.code_point);
            text.remove_prefix(decoded.length);
        } else {
            // Stepping a single byte keeps the loop moving and lets decoding resume at the next
            // byte: E2 82 41 counts 3 cells.
            ++cells;
            text.remove_prefix(1);
        }
    }
    return cells;
}

}  // namespace jetlist::runtime
