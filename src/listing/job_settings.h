#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace jetlist {

enum class Orientation { portrait, landscape };

// The characters per inch the set-up selects; the geometry cuts lines to fit it.
enum class Pitch {
    cpi_10,
    cpi_12,
    cpi_16_5,
    cpi_20,
    proportional,  // a proportional font, about 14 characters per inch
    // /NO: the 12-pitch escape, then the 16.5 one that the printer keeps; lines are cut at
    // the 12-pitch width.
    cpi_12_then_16_5,
    test_layout,  // no pitch sent; 300 characters on 100 lines, no report
};

enum class Paper { letter, legal, a4 };

// How the bytes of a source file are read and sent (/U).
enum class TextEncoding {
    automatic,  // UTF-8 when the start of the file reads as UTF-8, else 8-bit
    eight_bit,  // /U0: bytes as they are, one column each
    utf8,       // /U1: UTF-8, converted into the printer's symbol set
    unicode,    // /U2: UTF-8 sent as it is, to a printer that reads Unicode
};

// Sent with a proportional font only.
enum class PrintQuality { draft, letter };

// The page description language the job is written in.
enum class PageLanguage { pcl, pdf };

// How many listing pages a sheet holds (/M1, /M2, /M4).
enum class PagesPerSheet {
    one,
    two,   // side by side on a landscape sheet
    four,  // two by two on a portrait sheet, left to right, then top to bottom
};

// The output_file that stands for standard output (/O-).
inline constexpr std::string_view kStandardOutputFile = "-";

// The choices of one run. An option word changes only the fields it names; where two words
// write the same field, the later one wins.
// Columns between tab stops when no /E word sets them.
inline constexpr int32_t kDefaultTabDistance = 8;

struct JobSettings {
    // Destination and job mode. /F, /Wx and /O choose where the job goes: the later of /O
    // and the other two wins (/F wins over /Wx whatever their order).
    bool output_to_file = false;  // the job goes to the file "testPRN"
    bool port_chosen = false;     // a parallel port was named with /Wx
    int32_t port_number = 0;      // 1 to 3 once chosen: LPT1 to LPT3
    bool reset_printer = false;   // reset before the set-up
    bool manual_duplex = false;   // odd pages, reload, even pages
    bool printer_duplex = false;  // the printer's own duplex unit
    // /O: the job goes to this file, a path as given (never a printer name or a command),
    // or with kStandardOutputFile to standard output; never empty.
    std::optional<std::string> output_file;
    PageLanguage page_language = PageLanguage::pcl;  // /PDF: the job is a PDF document
    // A page-language word was given: an /O name ending in ".pdf" does not choose PDF then.
    bool page_language_chosen = false;

    // Printer set-up.
    Orientation orientation = Orientation::portrait;
    Pitch pitch = Pitch::cpi_16_5;
    PrintQuality print_quality = PrintQuality::draft;  // letter quality: no page headers
    bool italic = false;                               // italic style; no page headers
    bool lpi_8 = false;                                // 8 lines per inch (12 with 20 pitch)
    bool bold = false;
    bool color_cartridge = false;  // print with the colour cartridge
    Paper paper = Paper::letter;
    // /PA or /PL was given: a PDF takes the system's paper only without one.
    bool paper_chosen = false;
    PagesPerSheet pages_per_sheet = PagesPerSheet::one;  // /M1, /M2 and /M4
    std::string symbol_set_escape;  // the whole escape, ESC included; empty sends nothing
    // The iconv name of the character set that prints right under that symbol set (a static
    // name of the symbol-set table); empty without a symbol-set word.
    std::string_view symbol_set_charset;

    // Listing.
    int32_t first_line = 0;                   // first source line printed
    std::optional<int32_t> last_line;         // last source line printed; none: every line
    int32_t first_page = 1;                   // number shown on each file's first page
    bool no_line_numbers = false;             // blanks in place of the line number
    bool double_space = false;                // an empty line after each printed line
    std::optional<std::string> comment_text;  // in each file's first header; kTextLimit at most
    std::optional<std::string> break_text;    // a new page after a line that holds it
    // /GB: every other band of body lines shaded behind the text.
    bool greenbar = false;
    // /TOTAL: every header shows its file's page count beside the page number.
    bool total_pages = false;
    // /TOC: a contents sheet before the listings, each file with the page it begins on.
    bool contents = false;
    int32_t tab_distance =
        kDefaultTabDistance;  // columns between tab stops; 0 sends TABs as they are
    TextEncoding text_encoding = TextEncoding::automatic;
    // /X: the text's control bytes and terminal sequences go to the printer as they are.
    bool send_controls = false;
    // /K: syntax emphasis, and the text's terminal colours as emphasis.
    bool emphasis = false;
    // /K"name": the language of every file; none: each file's own, from its name or first line.
    std::optional<std::string> emphasis_language;

    bool operator==(const JobSettings&) const = default;
};

// The /B and /C texts are cut to this many bytes at most, never inside a UTF-8 character.
inline constexpr std::size_t kTextLimit = 255;

// The widest tab stop distance /E takes: a printed line is never wider.
inline constexpr int32_t kWidestTabDistance = 300;

// Letter-quality and italic listings have blank page headers.
inline bool headers_blank(const JobSettings& settings) {
    return settings.print_quality == PrintQuality::letter || settings.italic;
}

// A sheet of two pages always lies landscape, and a sheet of four portrait, whatever the
// orientation word says.
inline bool sheet_landscape(const JobSettings& settings) {
    switch (settings.pages_per_sheet) {
        case PagesPerSheet::two:
            return true;
        case PagesPerSheet::four:
            return false;
        case PagesPerSheet::one:
            break;
    }
    return settings.orientation == Orientation::landscape;
}

// A sheet holds more than one page: each page has margins of its own.
inline bool pages_share_sheet(const JobSettings& settings) {
    return settings.pages_per_sheet != PagesPerSheet::one;
}

}  // namespace jetlist
