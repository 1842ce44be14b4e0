#pragma once

#include <array>
#include <cstddef>

namespace jetlist::printer {

// The row of a small table whose key field holds the key; the first row when none does (every
// key of the enumerations the tables are indexed by has its row).
template <typename Row, std::size_t size, typename Key>
const Row& row_for(const std::array<Row, size>& table, Key Row::*field, Key key) {
    for (const Row& row : table) {
        if (row.*field == key) return row;
    }
    return table.front();
}

}  // namespace jetlist::printer
