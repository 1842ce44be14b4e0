#pragma once

#include "listing/job_settings.h"

namespace jetlist::printer {

// Where the text of a listing stands on a PDF sheet, in points (1/72 inch), the y from the
// top of the sheet: the places the PCL printer gives the same job's characters. Rows count
// printed lines from the top of a page, row 0 being the first header line; column c of any
// row starts at left + c * column.
struct PdfLayout {
    double sheet_width;  // the paper as the sheet lies: landscape sheets are wider than tall
    double sheet_height;
    double left;            // the x of column 0
    double right;           // the x of the logical page's right edge
    double column;          // the advance of one column
    double first_baseline;  // the y of row 0's baseline
    double row;             // the distance from one row's baseline to the next
    bool bold;
    bool italic;
    bool proportional;  // a proportional face: only a space advances by a column
    double font_size;

    bool operator==(const PdfLayout&) const = default;
};

// The layout of the sheets that the settings' paper, orientation, pitch and spacing give.
PdfLayout pdf_layout(const JobSettings& settings);

}  // namespace jetlist::printer
