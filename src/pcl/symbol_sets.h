#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace jetlist::printer {

// The symbol set that a job selects for a UTF-8 file when no symbol-set word chose one: the
// printer's own default set is unknown, and Latin 1 holds the letters of most Western
// languages.
inline constexpr std::string_view kLatin1SymbolSetEscape = "\x1b(0N";
inline constexpr std::string_view kLatin1Charset = "ISO-8859-1";

// For printers that read Unicode: symbol set 18N (Unicode) with text parsing method 83
// (UTF-8), so the text goes to the printer as UTF-8.
inline constexpr std::string_view kUnicodeSymbolSetEscape = "\x1b(18N";
inline constexpr std::string_view kUtf8TextParsingEscape = "\x1b&t83P";

// A symbol set that an option word selects: the word, the escape that selects the set on the
// printer, and the character set, by its iconv name, in which text prints right under it.
struct SymbolSet {
    std::string_view option_word;  // the whole option word, matched exactly
    std::string_view escape;       // ESC and up to four characters
    std::string_view charset;
    std::string_view long_name;  // the value of --symbol-set, as a Linux user spells it
};

// Searched in this order. The words are matched byte for byte as they stand, misspellings
// included: stored option files rely on them.
//
// - HP Legal (1U) has no iconv set; it is ASCII with ten punctuation marks swapped for
//   legal signs, so ASCII converts every letter and digit right.
// - Swedish (0S) is ISO 646 registration 11, the variant for names, which glibc calls
//   ISO646-SE2 (its ISO646-SE is registration 10 and puts @ ^ ` ~ where 0S has É Ü é ü).
// - Microsoft (6J, Microsoft Publishing) has no iconv set either, and holds no letters of
//   its own: it is a supplement of typographic signs. CP1252, the Microsoft Windows Latin 1
//   set, is what the word promises to someone converting text from a Windows editor, and
//   is the layout that the printer's Windows Latin 1 set (19U) prints.
inline constexpr std::array<SymbolSet, 19> symbol_sets{{
    {"/PC-8", "\x1b(10U", "CP437", "pc-8"},
    {"/HP Roman8", "\x1b(8U", "HP-ROMAN8", "roman8"},
    {"/PC-8 Danish", "\x1b(11U", "CP865", "pc-8-danish"},
    {"/PC 850", "\x1b(12U", "CP850", "pc-850"},
    {"/ECMA-94", "\x1b(0N", "ISO-8859-1", "ecma-94"},
    {"/German", "\x1b(1G", "ISO646-DE", "german"},
    {"/French", "\x1b(1F", "ISO646-FR", "french"},
    {"/Italian", "\x1b(0I", "ISO646-IT", "italian"},
    {"/Spanish", "\x1b(2S", "ISO646-ES", "spanish"},
    {"/Swedish", "\x1b(0S", "ISO646-SE2", "swedish"},
    {"/Norwegian1", "\x1b(0D", "ISO646-NO", "norwegian"},
    {"/United Kindom", "\x1b(1E", "ISO646-GB", "united-kingdom"},
    {"/ANSI ACSII", "\x1b(0U", "ANSI_X3.4-1968", "ascii"},
    {"/HP Legal", "\x1b(1U", "ANSI_X3.4-1968", "legal"},
    {"/PC-8 Turkish", "\x1b(9T", "CP857", "pc-8-turkish"},
    {"/PC-852", "\x1b(17U", "CP852", "pc-852"},
    {"/ISO 8859/2 Latin 2", "\x1b(2N", "ISO-8859-2", "latin2"},
    {"/ISO 8859/2 Latin 5", "\x1b(5N", "ISO-8859-9", "latin5"},
    {"/Microsoft", "\x1b(6J", "CP1252", "microsoft"},
}};

// The row whose option word is the whole word; nothing for any other word.
const SymbolSet* symbol_set_for_word(std::string_view word);

// The iconv name for a symbol-set escape; nothing for an escape not in the table (an empty
// one included: no symbol-set word was given).
std::optional<std::string_view> charset_for_symbol_set(std::string_view escape);

}  // namespace jetlist::printer
