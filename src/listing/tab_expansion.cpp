/*
 * Measures text in printed columns, replaces TABs by blanks and finds where a printed line of a
 * given width is cut. Nothing is kept between calls: expansion takes the column in and returns it,
 * so the pieces of a source line must come in order for their tab stops to fall right. Cutting
 * takes ASCII in runs and other text a character or a byte at a time.
 */
#include "listing/tab_expansion.h"

#include <algorithm>

#include "runtime/cell_width.h"
#include "runtime/utf8.h"

namespace jetlist::printer {

std::size_t count_columns(std::string_view text, ColumnUnit unit) {
    switch (unit) {
        case ColumnUnit::byte:
            return text.size();
        case ColumnUnit::character:
            return runtime::count_characters(text);
        case ColumnUnit::cell:
            break;
    }
    return runtime::count_cells(text);
}

std::size_t expand_tabs(std::string_view piece, std::size_t column, TabStops stops,
                        std::string& out) {
    const std::size_t tab_stop = stops.distance;
    const ColumnUnit unit = stops.unit;
    // Must come before the loop, whose modulo would divide by 0.
    if (tab_stop == 0) {
        out.append(piece);
        return column + count_columns(piece, unit);
    }
    for (;;) {
        // Indentation is the common case: a run of TABs becomes one run of blanks, with no
        // search.
        const std::size_t tabs = std::min(piece.find_first_not_of(kTab), piece.size());
        if (tabs != 0) {
            // The first TAB fills up to the next stop, each further one a whole distance: two TABs
            // at column 5 with stops every 8 give 3 + 8 = 11 blanks, up to column 16.
            const std::size_t blanks = tab_stop - column % tab_stop + (tabs - 1) * tab_stop;
            out.append(blanks, kBlank);
            column += blanks;
            piece.remove_prefix(tabs);
        }
        const std::size_t tab = piece.find(kTab);
        const std::string_view text = piece.substr(0, tab);
        out.append(text);
        column += count_columns(text, unit);
        if (tab == std::string_view::npos) return column;
        // The TAB stays at the front, for the next round to count with its run.
        piece.remove_prefix(tab);
    }
}

namespace {

// The longest start of a text that fills no more than `width` cells; the marks after the last
// character belong to it.
ColumnSpan take_cells(std::string_view text, std::size_t width) {
    std::size_t pos = 0;
    std::size_t cells = 0;
    while (pos < text.size()) {
        const std::string_view rest = text.substr(pos);
        if (static_cast<unsigned char>(rest.front()) < runtime::kFirstNonAsciiByte) {
            if (cells == width) break;
            const std::size_t run = runtime::ascii_prefix_length(rest.substr(0, width - cells));
            pos += run;
            cells += run;
            continue;
        }
        const runtime::DecodedCharacter decoded = runtime::decode_character(rest);
        const bool whole = decoded.status == runtime::DecodedCharacter::Status::complete;
        // A byte that starts no complete character counts as one cell and is passed alone, so the
        // loop always moves on.
        const std::size_t character = whole ? runtime::character_cells(decoded.code_point) : 1;
        // A wide character with one cell left stays out, so the span may be a cell short, or empty
        // at width 1. A mark of no cells still fits when the width is full.
        if (cells + character > width) break;
        pos += whole ? decoded.length : 1;
        cells += character;
    }
    return {pos, cells};
}

}  // namespace

ColumnSpan take_character_columns(std::string_view text, std::size_t width, ColumnUnit unit) {
    if (unit == ColumnUnit::cell) return take_cells(text, width);
    std::size_t pos = 0;
    std::size_t columns = 0;
    while (pos < text.size()) {
        const auto byte = static_cast<unsigned char>(text[pos]);
        // Asked before the width, so that a character filling the last column keeps its remaining
        // bytes.
        if (runtime::is_continuation(byte)) {
            ++pos;
            continue;
        }
        if (columns == width) break;
        if (byte < runtime::kFirstNonAsciiByte) {
            const std::size_t run = runtime::ascii_prefix_length(text.substr(pos, width - columns));
            pos += run;
            columns += run;
        } else {
            ++pos;
            ++columns;
        }
    }
    return {pos, columns};
}

}  // namespace jetlist::printer
