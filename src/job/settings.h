#pragma once

#include <cstdint>
#include <string>

namespace jetlist {

// The choices of one run. Flags hold 0 or 1; an option word changes only the fields it
// names, so several pitch flags can be on at once (the set-up and the geometry each settle
// which one wins).
struct JobSettings {
    // Destination and job mode.
    int32_t output_to_file = 0;  // the job goes to the file "testPRN"
    int32_t port_chosen = 0;     // a parallel port was named with /Wx
    int32_t port_number = 0;     // 1 to 3 once chosen: LPT1 to LPT3
    int32_t reset_printer = 0;   // reset before the set-up
    int32_t manual_duplex = 0;   // odd pages, reload, even pages
    int32_t printer_duplex = 0;  // the printer's own duplex unit

    // Printer set-up.
    int32_t pitch_10 = 0;
    int32_t pitch_12 = 0;
    int32_t pitch_16_5 = 1;
    int32_t pitch_20 = 0;
    int32_t proportional = 0;    // proportional spacing
    int32_t letter_quality = 0;  // print quality 2; no page headers
    int32_t italic = 0;          // italic style; no page headers
    int32_t test_layout = 0;     // 300 characters on 100 lines, no report
    int32_t lpi_8 = 0;           // 8 lines per inch (12 with 20 pitch)
    int32_t landscape = 0;
    int32_t portrait = 1;
    int32_t bold = 0;
    int32_t color_cartridge = 0;  // print with the colour cartridge
    int32_t paper_a4 = 0;
    int32_t paper_legal = 0;
    std::string symbol_set_escape;  // the whole escape, ESC included; empty sends nothing

    // Listing.
    int32_t first_line = 0;       // first source line printed
    int32_t last_line = 9999;     // last source line printed
    int32_t first_page = 1;       // number shown on each file's first page
    int32_t no_line_numbers = 0;  // blanks in place of the line number
    int32_t double_space = 0;     // an empty line after each printed line
    int32_t comment_on = 0;       // comment in each file's first header
    std::string comment_text;     // at most kTextLimit characters
    int32_t break_on_text = 0;    // new page after a line that holds break_text
    std::string break_text;       // at most kTextLimit characters

    // Page geometry, settled once after the set-up.
    int32_t chars_per_line = 139;  // longest piece of a source line on one printed line
    int32_t lines_per_page = 59;   // printed lines per page, the two header lines included
};

// The /B and /C texts are cut to this many characters.
inline constexpr std::size_t kTextLimit = 255;

}  // namespace jetlist
