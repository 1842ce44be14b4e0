#include <gtest/gtest.h>

#include "job/options.h"
#include "printer/symbol_set_charsets.h"

namespace jetlist {
namespace {

// Text converted for a file prints right only when the set that a word selects has a
// character set to convert into.
TEST(SymbolSetWords, EverySymbolSetWordHasACharset) {
    for (const SymbolSetEntry& entry : symbol_set_table) {
        EXPECT_TRUE(printer::charset_for_symbol_set(entry.escape).has_value()) << entry.option_name;
    }
    EXPECT_EQ(printer::symbol_set_charsets.size(), symbol_set_table.size());
}

}  // namespace
}  // namespace jetlist
