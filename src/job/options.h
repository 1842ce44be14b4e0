#pragma once

#include <string>
#include <string_view>

#include "listing/job_settings.h"

namespace jetlist {

// What one option word did.
enum class OptionOutcome {
    applied,          // the settings took it
    usage_wanted,     // "/?": the usage screen, then the run ends with 0
    usage_malformed,  // "/P" without L or A: the usage screen, then the run ends with -1
    rejected,         // fits no rule: the run ends with kUnknownOptionMessage and -1
    // Only long options end the run with these, each with status 0.
    help_wanted,       // the whole help on standard output
    version_wanted,    // the version on standard output
    languages_wanted,  // the languages of syntax emphasis on standard output
};

// Written to standard error for a rejected word (its final newline removed) in place of %s.
inline constexpr std::string_view kUnknownOptionMessage =
    "\a\n Unknown option %s - program aborted!\a\n";

// Applies one option word, a command-line word or an option-file line, to the settings. A
// final newline (as an option-file line has) is not part of the word.
OptionOutcome parse_option(std::string_view line, JobSettings& settings);

// The word as parse_option sees it: without a final newline.
std::string_view option_word(std::string_view word);

}  // namespace jetlist
