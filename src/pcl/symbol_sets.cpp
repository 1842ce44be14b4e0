/*
 * Both lookups scan the static symbol_sets table, so the pointers and views they return never
 * dangle.
 */
#include "pcl/symbol_sets.h"

namespace jetlist::printer {

const SymbolSet* symbol_set_for_word(std::string_view word) {
    for (const SymbolSet& row : symbol_sets) {
        if (row.option_word == word) return &row;
    }
    return nullptr;
}

std::optional<std::string_view> charset_for_symbol_set(std::string_view escape) {
    for (const SymbolSet& row : symbol_sets) {
        if (row.escape == escape) return row.charset;
    }
    // The Unicode escape, 18N, has no row and ends here too.
    return std::nullopt;
}

}  // namespace jetlist::printer
