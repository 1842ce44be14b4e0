#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/failure.h"

namespace jetlist::runtime {

// The words "--" ends option words with; later words are file names even when they begin
// with "/".
inline constexpr std::string_view kEndOfOptions = "--";

// The command-line words with every file word that still holds "*" or "?" replaced by the
// names of the ordinary files it matches, in directory order, each behind the word's
// directory part as typed; a word that matches nothing stays as it is. Option words (those
// that begin with "/" before "--") are never expanded; "--" itself stays in the list.
std::vector<std::string> expand_words(const std::vector<std::string>& words);
// The same; each directory that could not be listed is added to unlisted, named by the word.
std::vector<std::string> expand_words(const std::vector<std::string>& words,
                                      std::vector<platform::Failure>& unlisted);

// The argument list: program_path first, then the words the shell gave, expanded.
std::vector<std::string> expand_arguments(int argc, const char* const* argv,
                                          std::vector<platform::Failure>& unlisted);

}  // namespace jetlist::runtime
