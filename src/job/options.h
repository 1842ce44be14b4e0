#pragma once

#include <array>
#include <string>
#include <string_view>

#include "printer/job_settings.h"

namespace jetlist {

// What one option word did.
enum class OptionOutcome {
    applied,          // the settings took it
    usage_wanted,     // "/?": the usage screen, then the run ends with 0
    usage_malformed,  // "/P" without L or A: the usage screen, then the run ends with -1
    rejected,         // fits no rule: the run ends with kUnknownOptionMessage and -1
};

struct SymbolSetEntry {
    std::string_view option_name;  // the whole option word, matched exactly
    std::string_view escape;       // ESC and up to four characters
};

// Searched in this order. The names are matched byte for byte as they stand, misspellings
// included: stored option files rely on them.
inline constexpr std::array<SymbolSetEntry, 19> symbol_set_table{{
    {"/PC-8", "\x1b(10U"},
    {"/HP Roman8", "\x1b(8U"},
    {"/PC-8 Danish", "\x1b(11U"},
    {"/PC 850", "\x1b(12U"},
    {"/ECMA-94", "\x1b(0N"},
    {"/German", "\x1b(1G"},
    {"/French", "\x1b(1F"},
    {"/Italian", "\x1b(0I"},
    {"/Spanish", "\x1b(2S"},
    {"/Swedish", "\x1b(0S"},
    {"/Norwegian1", "\x1b(0D"},
    {"/United Kindom", "\x1b(1E"},
    {"/ANSI ACSII", "\x1b(0U"},
    {"/HP Legal", "\x1b(1U"},
    {"/PC-8 Turkish", "\x1b(9T"},
    {"/PC-852", "\x1b(17U"},
    {"/ISO 8859/2 Latin 2", "\x1b(2N"},
    {"/ISO 8859/2 Latin 5", "\x1b(5N"},
    {"/Microsoft", "\x1b(6J"},
}};

// Written to standard error for a rejected word (its final newline removed) in place of %s.
inline constexpr std::string_view kUnknownOptionMessage =
    "\a\n Unknown option %s - program aborted!\a\n";

// Applies one option word, a command-line word or an option-file line, to the settings. A
// final newline (as an option-file line has) is not part of the word.
OptionOutcome parse_option(std::string_view line, JobSettings& settings);

// The word as parse_option sees it: without a final newline.
std::string_view option_word(std::string_view word);

}  // namespace jetlist
