#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "listing/job_settings.h"

namespace jetlist::printer {

// The printer keeps its cursor in 1/7200 inch, hundredths of a point; its 300-dpi dot is 24
// of them.
inline constexpr double kUnitsPerPoint = 100.0;
inline constexpr int32_t kUnitsPerDot = 24;
inline constexpr int32_t kDotsPerInch = 300;

// A sheet's size in 1/7200 inch.
struct SheetSize {
    int32_t width;
    int32_t height;
};

// One paper as the sheet lies in one orientation.
struct PaperFacts {
    Paper paper;
    Orientation orientation;  // of the sheet: a two-up one lies landscape, a four-up portrait
    SheetSize sheet;
    // The printer's logical page, where it lays text, keeps this many dots of the sheet
    // clear at either side; its column 0 is there.
    int32_t margin_dots;
    // The usable line width in hundredths of an inch.
    int32_t line_hundredths;
    // Printed lines a page at 6, 8 and 12 lines per inch.
    std::array<int32_t, 3> lines;
};

// The width of the printer's logical page in dots, whole dots only: a character is printed
// whole only when it ends inside.
constexpr int32_t logical_page_dots(const PaperFacts& paper) {
    return (paper.sheet.width - 2 * paper.margin_dots * kUnitsPerDot) / kUnitsPerDot;
}

// The paper of the settings as their sheet lies.
const PaperFacts& paper_facts(const JobSettings& settings);

// What a pitch selects.
struct PitchFacts {
    Pitch pitch;
    // Ten times the characters per inch of the font, for the printable columns: the pitch
    // asked for (a printer may choose a slightly narrower font, never a wider one). A
    // proportional font counts in the 1/16.6 inch columns that its lines are cut for.
    int32_t font_tenths;
    // Ten times the characters per inch a line is cut for.
    int32_t line_tenths;
    // The advance of a column in 1/7200 inch: the printer moves a fixed-pitch font by the
    // pitch in whole 1/1200 inch, cut down (16.5 pitch moves 72/1200 inch, not 72.7); the
    // proportional font moves a space by its own 1/20 inch.
    int32_t column;
    // The font's height in 1/7200 inch: 120/pitch points; the proportional font is 12
    // points high (the face drawn for it is sized to the same average character width).
    int32_t font_size;
};

const PitchFacts& pitch_facts(Pitch pitch);

// The advance of a column on a page of the settings in 1/7200 inch: the pitch's, but a
// shared sheet's set-up gives the proportional font a column of 7.2289/120 inch, which the printer
// keeps in whole 1/7200 inch.
int32_t column_units(const JobSettings& settings);

}  // namespace jetlist::printer
