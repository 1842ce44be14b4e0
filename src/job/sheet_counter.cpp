#include "job/sheet_counter.h"

namespace jetlist {

void SheetCounter::turn_page(printer::PageTurn turn) {
    // A left half's end leaves the sheet for its right half.
    if (turn != printer::PageTurn::to_right_half) ++sheets_;
    writer_.turn_page(turn);
}

void SheetCounter::end_file(printer::PageTurn turn) {
    // A file's end ends its sheet, also after a left half.
    ++sheets_;
    writer_.end_file(turn);
}

}  // namespace jetlist
