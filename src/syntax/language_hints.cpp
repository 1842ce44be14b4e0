/*
 * Finds a word naming a file's language in its first line. language_hint tries the forms in turn:
 * a "#!" line is settled by its interpreter alone, otherwise an Emacs mode is looked for, and a
 * Vim type only when that gives nothing. The parsers share word_at, which cuts one word and tells
 * where it ended, so a caller can read on from there. An empty view means that nothing was found.
 */
#include "syntax/language_hints.h"

#include "platform/ascii.h"
#include "platform/path.h"

namespace jetlist::printer {

namespace {

constexpr std::string_view kInterpreterMark = "#!";
constexpr std::string_view kBlanks = " \t";
// env runs the program that follows its options and variable settings.
constexpr std::string_view kEnvProgram = "env";
constexpr std::string_view kEmacsMark = "-*-";
constexpr std::string_view kEmacsModeKey = "mode:";
constexpr std::string_view kVimMarks[] = {"vim:", "vi:", "ex:"};
// Tried in this order, so a "filetype=" wins over a "syn=" that stands before it in the line.
constexpr std::string_view kVimTypeKeys[] = {"filetype=", "ft=", "syntax=", "syn="};
// What ends a value in a Vim mode line.
constexpr std::string_view kVimValueEnd = " \t:";

// The word at `at` up to the next of `ends`, and where the word ends.
struct Word {
    std::string_view text;
    std::size_t end;
};

Word word_at(std::string_view line, std::size_t at, std::string_view ends) {
    at = line.find_first_not_of(kBlanks, at);
    // With no word left the text is empty and the end is the line's, so reading on from there
    // gives an empty word again.
    if (at == std::string_view::npos) return {{}, line.size()};
    const std::size_t end = std::min(line.find_first_of(ends, at), line.size());
    return {line.substr(at, end - at), end};
}

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The position of a key in a line, ignoring case; npos when it is not there.
std::size_t find_ignoring_case(std::string_view line, std::string_view key) {
    // Adding on the left keeps the bound right for a key longer than the line; line.size() -
    // key.size() would wrap around.
    for (std::size_t at = 0; at + key.size() <= line.size(); ++at) {
        if (platform::equal_ignoring_case(line.substr(at, key.size()), key)) return at;
    }
    return std::string_view::npos;
}

std::string_view interpreter(std::string_view line) {
    Word word = word_at(line, kInterpreterMark.size(), kBlanks);
    std::string_view program = platform::split_path(word.text).name;
    if (program != kEnvProgram) return program;
    // In "#!/usr/bin/env -S LANG=C python3" this passes over "-S" and "LANG=C" and stops at
    // "python3". An empty word at the line's end also stops it.
    do {
        word = word_at(line, word.end, kBlanks);
    } while (word.text.starts_with('-') || word.text.find('=') != std::string_view::npos);
    return platform::split_path(word.text).name;
}

// "-*- mode: python; coding: utf-8 -*-" or the short form "-*- python -*-".
std::string_view emacs_mode(std::string_view line) {
    const std::size_t open = line.find(kEmacsMark);
    if (open == std::string_view::npos) return {};
    const std::size_t inside = open + kEmacsMark.size();
    const std::size_t close = line.find(kEmacsMark, inside);
    if (close == std::string_view::npos) return {};
    const std::string_view fields = line.substr(inside, close - inside);
    if (fields.find(':') == std::string_view::npos) return trimmed(fields);
    const std::size_t key = find_ignoring_case(fields, kEmacsModeKey);
    // Fields without a mode, such as "coding: utf-8", give nothing, which lets language_hint go on
    // to the Vim form.
    if (key == std::string_view::npos) return {};
    return trimmed(word_at(fields, key + kEmacsModeKey.size(), ";").text);
}

// "vim: set ft=ruby:", "vi: filetype=sh", "ex: syntax=perl".
std::string_view vim_type(std::string_view line) {
    for (const std::string_view mark : kVimMarks) {
        const std::size_t at = line.find(mark);
        if (at == std::string_view::npos) continue;
        // A mark must start the line or follow a blank, so the "ex:" in "regex:" does not count.
        if (at > 0 && kBlanks.find(line[at - 1]) == std::string_view::npos) continue;
        const std::string_view settings = line.substr(at + mark.size());
        for (const std::string_view key : kVimTypeKeys) {
            std::size_t found = settings.find(key);
            // A key counts only at the start of the settings or after a blank or colon: the "ft="
            // inside "left=" is passed over and the search goes on behind it.
            while (found != std::string_view::npos && found > 0 &&
                   kBlanks.find(settings[found - 1]) == std::string_view::npos &&
                   settings[found - 1] != ':') {
                found = settings.find(key, found + 1);
            }
            if (found != std::string_view::npos) {
                return word_at(settings, found + key.size(), kVimValueEnd).text;
            }
        }
    }
    return {};
}

}  // namespace

std::string_view language_hint(std::string_view first_line) {
    if (first_line.starts_with(kInterpreterMark)) return interpreter(first_line);
    const std::string_view mode = emacs_mode(first_line);
    if (!mode.empty()) return mode;
    return vim_type(first_line);
}

}  // namespace jetlist::printer
