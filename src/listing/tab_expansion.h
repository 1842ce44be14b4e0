#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace jetlist::printer {

inline constexpr char kTab = '\t';
inline constexpr char kBlank = ' ';

// What one printed column is: a byte (a text in an 8-bit set), a UTF-8 character (a text that
// goes to the printer as UTF-8; a continuation byte takes no column), or a cell of a UTF-8
// text laid on a grid the way a terminal lays it (a wide East Asian character fills two, a
// combining mark none).
enum class ColumnUnit { byte, character, cell };

// How TABs are expanded: the distance between stops (0 leaves a TAB as it is, one column
// wide) and what a column is.
struct TabStops {
    std::size_t distance;
    ColumnUnit unit;
};

// Appends a piece of a line with each TAB replaced by blanks up to the next stop, and
// returns the column after the piece. Columns count from 0 at the first character of the
// source line, so the pieces of a cut line pass the returned column on to the next piece.
std::size_t expand_tabs(std::string_view piece, std::size_t column, TabStops stops,
                        std::string& out);

// The start of a text that fills at most a number of columns.
struct ColumnSpan {
    std::size_t bytes;    // never splits a UTF-8 character in the character unit
    std::size_t columns;  // what those bytes fill: less than width only when the text ends
};

// take_columns() for the units in which a character may take more than a byte.
ColumnSpan take_character_columns(std::string_view text, std::size_t width, ColumnUnit unit);

// The longest start of a text that fills no more than `width` columns: where a printed
// line of that width is cut. The continuation bytes after the last character belong to it.
// Every printed piece is cut here: the byte unit, the most common, needs no call.
inline ColumnSpan take_columns(std::string_view text, std::size_t width, ColumnUnit unit) {
    if (unit != ColumnUnit::byte) return take_character_columns(text, width, unit);
    const std::size_t bytes = std::min(text.size(), width);
    return {bytes, bytes};
}

// The columns that a text without TABs fills.
std::size_t count_columns(std::string_view text, ColumnUnit unit);

}  // namespace jetlist::printer
