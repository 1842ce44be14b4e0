#include "job/options.h"

namespace jetlist {

std::string_view option_word(std::string_view word) {
    if (!word.empty() && word.back() == '\n') word.remove_suffix(1);
    return word;
}

OptionOutcome parse_option(std::string_view, JobSettings&) { return OptionOutcome::applied; }

}  // namespace jetlist
