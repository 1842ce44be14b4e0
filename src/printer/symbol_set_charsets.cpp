/*
 * Compares the escape text exactly with each row in turn; the first match wins, and no match gives
 * nullopt.
 */
#include "printer/symbol_set_charsets.h"

namespace jetlist::printer {

std::optional<std::string_view> charset_for_symbol_set(std::string_view escape) {
    for (const SymbolSetCharset& row : symbol_set_charsets) {
        if (row.escape == escape) return row.charset;
    }
    return std::nullopt;
}

}  // namespace jetlist::printer
