#include "job/sheet_counter.h"

namespace jetlist {

void SheetCounter::turn_page(printer::PageTurn turn) {
    // A page that leaves room on its sheet goes on to the sheet's next place.
    if (turn.new_sheet) ++sheets_;
    writer_.turn_page(turn);
}

void SheetCounter::end_file(printer::PageTurn turn) {
    // A file's end ends its sheet, also when it has room left.
    ++sheets_;
    writer_.end_file(turn);
}

}  // namespace jetlist
