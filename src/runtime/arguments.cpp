/*
 * Builds the argument list and expands wildcards in file words. expand_arguments gathers the words
 * after argv[0], expand_words decides which of them are patterns, and append_matches lists a
 * directory and adds the matching names. A directory that cannot be listed does not stop the run:
 * its failure is collected and the word is kept as typed.
 */
#include "runtime/arguments.h"

#include <algorithm>

#include "platform/directory.h"
#include "platform/path.h"
#include "platform/program_path.h"
#include "runtime/wildcard.h"

namespace jetlist::runtime {

namespace {

constexpr char kOptionLead = '/';
constexpr char kHiddenLead = '.';

// Appends the files that the pattern word matches; false when there are none, when its
// directory part names no directory or cannot be read (only that is reported), or itself holds
// a wildcard.
bool append_matches(const std::string& word, std::vector<std::string>& out,
                    std::vector<platform::Failure>& unlisted) {
    const platform::PathParts parts = platform::split_path(word);
    const std::string directory(parts.directory);
    const std::string_view pattern = parts.name;
    if (has_wildcard(directory)) return false;
    std::string listed = directory;
    std::replace(listed.begin(), listed.end(), '\\', '/');
    const auto entries = platform::list_directory(listed);
    if (!entries) {
        // A missing directory is no failure to report; the word simply matches nothing.
        if (!entries.error().missing) {
            platform::Failure failed = entries.error();
            failed.name = word;  // as the user wrote it
            unlisted.push_back(std::move(failed));
        }
        return false;
    }
    bool found = false;
    for (const platform::DirectoryEntry& entry : *entries) {
        // Names with a leading dot are skipped whatever the pattern, so even ".*" finds none of
        // them.
        if (!entry.ordinary_file || entry.name.front() == kHiddenLead) continue;
        if (!wildcard_match(pattern, entry.name)) continue;
        out.push_back(directory + entry.name);
        found = true;
    }
    return found;
}

}  // namespace

std::vector<std::string> expand_words(const std::vector<std::string>& words) {
    std::vector<platform::Failure> unlisted;
    return expand_words(words, unlisted);
}

std::vector<std::string> expand_words(const std::vector<std::string>& words,
                                      std::vector<platform::Failure>& unlisted) {
    std::vector<std::string> out;
    bool options_ended = false;
    for (const std::string& word : words) {
        // Before "--" a word like "/a*" is an option and stays whole; after it the same word is a
        // file pattern.
        const bool option_word = !options_ended && !word.empty() && word.front() == kOptionLead;
        if (!options_ended && word == kEndOfOptions) options_ended = true;
        // The order matters: append_matches runs only for a file word with a wildcard, and when it
        // returns false it has added nothing, so the word itself goes in once.
        if (option_word || !has_wildcard(word) || !append_matches(word, out, unlisted)) {
            out.push_back(word);
        }
    }
    return out;
}

std::vector<std::string> expand_arguments(int argc, const char* const* argv,
                                          std::vector<platform::Failure>& unlisted) {
    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i) words.emplace_back(argv[i]);
    std::vector<std::string> arguments = expand_words(words, unlisted);
    // Inserted after the expansion, so that the program's path is never taken for an option or a
    // pattern.
    arguments.insert(arguments.begin(), platform::program_path(argc > 0 ? argv[0] : ""));
    return arguments;
}

}  // namespace jetlist::runtime
