/*
 * Hands on utf8proc's width unchanged, so a control character gives 0.
 */
#include "runtime/character_width.h"

#include <utf8proc.h>

namespace jetlist::runtime {

int32_t character_columns(char32_t code_point) {
    return utf8proc_charwidth(static_cast<utf8proc_int32_t>(code_point));
}

}  // namespace jetlist::runtime
