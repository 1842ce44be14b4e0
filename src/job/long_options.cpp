/*
 * Reads GNU-style options, mostly by translating them into the slash words that parse_option
 * understands. One table, kLongOptions, holds each option's name, value rule, slash word, help
 * text and the function that applies it. resolve_gnu_word finds the option, by its full name or an
 * unambiguous beginning, and returns the word in full as "--name" or "--name=value".
 * parse_gnu_option resolves a line in the same way, splits the result and calls the option's
 * function on the settings. What can't be used comes back as an OptionRefusal, which
 * refusal_message turns into text for the user.
 */
#include "job/long_options.h"

#include <algorithm>
#include <array>
#include <vector>

#include "pcl/symbol_sets.h"
#include "platform/ascii.h"
#include "runtime/format.h"

namespace jetlist {

namespace {

using platform::equal_ignoring_case;

constexpr std::string_view kLongPrefix = "--";
constexpr char kValueMark = '=';
constexpr char kQuote = '"';

constexpr std::string_view kUnknownFormat = "%s: unknown option '%s'\n";
constexpr std::string_view kAmbiguousFormat = "%s: option '%s' is ambiguous; possibilities:%s\n";
constexpr std::string_view kValueMissingFormat = "%s: option '%s' requires an argument\n";
constexpr std::string_view kValueNotAllowedFormat = "%s: option '%s' doesn't allow an argument\n";
constexpr std::string_view kValueInvalidFormat = "%s: invalid argument '%s' for '%s'\n";
constexpr std::string_view kValidValuesFormat = "Valid arguments are:%s\n";
// The blank in front separates the items of a list, which is why the formats that take a list have
// no blank before their %s.
constexpr std::string_view kListedFormat = " '%s'";
constexpr std::string_view kHelpHintFormat = "Try '%s --help' for more information.\n";

// The value can be ignored: the rows that use this function allow none, and whole_word refuses one
// before it gets here.
OptionOutcome apply_switch(const LongOption& option, std::optional<std::string_view> /*value*/,
                           JobSettings& settings) {
    return parse_option(option.word, settings);
}

// Digits only: a sign or a blank, which some slash words would read, is no number here.
OptionOutcome apply_number(const LongOption& option, std::optional<std::string_view> value,
                           JobSettings& settings) {
    // The test for an empty value is needed because all_of is true for an empty range; without it
    // "--first-page=" would pass on a bare "/I".
    if (!value || value->empty() || !std::all_of(value->begin(), value->end(), [](char c) {
            return platform::is_ascii_digit(c);
        })) {
        return OptionOutcome::rejected;
    }
    // The digits follow the slash word directly: --tab-size=4 becomes "/E4". The size of the
    // number isn't checked here.
    return parse_option(std::string(option.word) + std::string(*value), settings);
}

// The value between double quotes, as the slash word takes a text with blanks and quotes.
OptionOutcome apply_text(const LongOption& option, std::optional<std::string_view> value,
                         JobSettings& settings) {
    // Only --highlight gets here without a value, since its value is optional; it then becomes the
    // plain "/K". With one, --highlight=diff becomes /K"diff".
    if (!value) return parse_option(option.word, settings);
    std::string word(option.word);
    word.push_back(kQuote);
    word.append(*value);
    word.push_back(kQuote);
    return parse_option(word, settings);
}

// Null means either no value or one that isn't in the list. Letter case doesn't matter, but the
// value must be whole: "PROP" finds "prop", while "pro" finds nothing, unlike option names, which
// may be shortened.
const OptionChoice* choice_for(const LongOption& option, std::optional<std::string_view> value) {
    if (!value) return nullptr;
    for (const OptionChoice& choice : option.choices) {
        if (equal_ignoring_case(*value, choice.value)) return &choice;
    }
    return nullptr;
}

// The choice carries the complete slash word, so option.word plays no part and is empty in these
// rows: --cpi=12+16 becomes "/NO".
OptionOutcome apply_choice(const LongOption& option, std::optional<std::string_view> value,
                           JobSettings& settings) {
    const OptionChoice* choice = choice_for(option, value);
    if (choice == nullptr) return OptionOutcome::rejected;
    return parse_option(choice->word, settings);
}

// Letter paper has no slash word: it is the default that /PA and /PL change.
OptionOutcome apply_paper(const LongOption& option, std::optional<std::string_view> value,
                          JobSettings& settings) {
    const OptionChoice* choice = choice_for(option, value);
    // An empty word marks the default paper and has to be caught before apply_choice, which would
    // hand the empty word to parse_option. Setting paper_chosen keeps settle_implied_settings from
    // replacing letter with the system's paper in a PDF.
    if (choice != nullptr && choice->word.empty()) {
        settings.paper = Paper::letter;
        settings.paper_chosen = true;
        return OptionOutcome::applied;
    }
    return apply_choice(option, value, settings);
}

// PCL has no slash word either: it is the default that /PDF changes.
OptionOutcome apply_pcl(const LongOption& /*option*/, std::optional<std::string_view> /*value*/,
                        JobSettings& settings) {
    // Marking the language as chosen matters as much as setting it: with --pcl, an output file
    // named "x.pdf" still gets PCL.
    settings.page_language = PageLanguage::pcl;
    settings.page_language_chosen = true;
    return OptionOutcome::applied;
}

// Makes an outcome into a function of the type the table needs, so that words like --help, which
// have no slash word, are ordinary rows. The settings stay untouched and the caller acts on the
// outcome.
template <OptionOutcome outcome>
OptionOutcome want(const LongOption& /*option*/, std::optional<std::string_view> /*value*/,
                   JobSettings& /*settings*/) {
    return outcome;
}

// The help and the message for an invalid value list the choices in this order. The empty word of
// "letter" is what apply_paper looks for.
constexpr std::array<OptionChoice, 3> kPaperChoices{{
    {"a4", "/PA"},
    {"legal", "/PL"},
    {"letter", ""},
}};

// Values are compared whole, so "prop" can stand beside "prop-quality" without being ambiguous.
constexpr std::array<OptionChoice, 9> kPitchChoices{{
    {"10", "/CPI10"},
    {"12", "/CPI12"},
    {"16", "/CPI16"},
    {"20", "/CPI20"},
    {"prop", "/cpip"},
    {"prop-quality", "/cpipq"},
    {"prop-italic", "/cpipi"},
    {"test", "/cpitest"},
    {"12+16", "/NO"},
}};

// With a single value --lpi=6 is rejected and the message names '8'. The help doesn't list it
// separately, as the description already gives it.
constexpr std::array<OptionChoice, 1> kLineSpacingChoices{{{"8", "/S"}}};

constexpr std::array<OptionChoice, 3> kEncodingChoices{{
    {"8bit", "/U0"},
    {"utf8", "/U1"},
    {"unicode", "/U2"},
}};

// Built at compile time from the printer's own table, so a symbol set added there becomes a valid
// value, and appears in the help and the messages, with no change here.
constexpr auto kSymbolSetChoices = [] {
    std::array<OptionChoice, printer::symbol_sets.size()> choices{};
    for (std::size_t i = 0; i < choices.size(); ++i) {
        choices[i] = {printer::symbol_sets[i].long_name, printer::symbol_sets[i].option_word};
    }
    return choices;
}();

using enum OptionValue;
using enum OptionGroup;

// clang-format off
constexpr std::array kLongOptions = std::to_array<LongOption>({
    {"pdf", '\0', none, "", "/PDF", {}, apply_switch, output, "/PDF",
     "a PDF document with the same pages"},
    {"pcl", '\0', none, "", "", {}, apply_pcl, output, "",
     "PCL, the default (in place of an earlier --pdf)"},
    {"two-up", '\0', none, "", "/M2", {}, apply_switch, output, "/M2",
     "two listing pages side by side on each landscape sheet"},
    {"four-up", '\0', none, "", "/M4", {}, apply_switch, output, "/M4",
     "four listing pages on each portrait sheet, two by two"},
    {"one-up", '\0', none, "", "/M1", {}, apply_switch, output, "/M1",
     "one listing page per sheet (the default)"},
    {"duplex", '\0', none, "", "/DUI", {}, apply_switch, output, "/DUI",
     "the printer's own duplex printing"},
    {"manual-duplex", '\0', none, "", "/DU", {}, apply_switch, output, "/DU",
     "the odd pages, then the even pages after a reload of the sheets"},
    {"reset", '\0', none, "", "/R", {}, apply_switch, output, "/R",
     "a printer reset before the job"},
    {"color", '\0', none, "", "/COLOR", {}, apply_switch, output, "/COLOR",
     "the colour cartridge, when the black one is empty or gone"},
    {"landscape", '\0', none, "", "/L", {}, apply_switch, page, "/L",
     "landscape (the default is portrait)"},
    {"paper", '\0', required, "SIZE", "", kPaperChoices, apply_paper, page, "/PA /PL",
     "the paper size:"},
    {"cpi", '\0', required, "N", "", kPitchChoices, apply_choice, page, "/CPIxx /NO",
     "characters per inch; prop: a proportional font of about 14, in letter quality or "
     "italics without headers and line numbers; test: 300 columns on 100 lines:"},
    {"lpi", '\0', required, "8", "", kLineSpacingChoices, apply_choice, page, "/S",
     "8 lines per inch; with --cpi=20 12 lines and a 6 point font"},
    {"double-space", '\0', none, "", "/D", {}, apply_switch, page, "/D",
     "an empty line after every line"},
    {"greenbar", '\0', none, "", "/GB", {}, apply_switch, page, "/GB",
     "every other band of three lines shaded pale behind the text"},
    {"no-numbers", '\0', none, "", "/N", {}, apply_switch, page, "/N",
     "no line numbers"},
    {"total-pages", '\0', none, "", "/TOTAL", {}, apply_switch, page, "/TOTAL",
     "each header shows its file's page count too (Page:003 of 012)"},
    {"contents", '\0', none, "", "/TOC", {}, apply_switch, page, "/TOC",
     "a contents sheet first: each file and the page it begins on"},
    {"first-page", '\0', required, "N", "/I", {}, apply_number, page, "/Ixx",
     "the number of the first page (1)"},
    {"comment", '\0', required, "TEXT", "/C", {}, apply_text, page, "/Ctext",
     "TEXT in the header of each file's first page"},
    {"break", '\0', required, "TEXT", "/B", {}, apply_text, page, "/Btext",
     "a new page after every line that holds TEXT"},
    {"from-line", '\0', required, "N", "/H", {}, apply_number, text, "/Hxx",
     "print from source line N on"},
    {"to-line", '\0', required, "N", "/T", {}, apply_number, text, "/Txx",
     "print up to source line N"},
    {"tab-size", '\0', required, "N", "/E", {}, apply_number, text, "/En",
     "tab stops every N columns (8); 0 sends tabs as they are"},
    {"encoding", '\0', required, "ENC", "", kEncodingChoices, apply_choice, text, "/U0 /U1 /U2",
     "the files' bytes as they are, UTF-8 in the symbol set, or UTF-8 to a printer that reads "
     "Unicode (by default UTF-8 is found by the files' start):"},
    {"symbol-set", '\0', required, "NAME", "", kSymbolSetChoices, apply_choice, text, "/PC-8 ...",
     "the printer's symbol set:"},
    {"controls", '\0', none, "", "/X", {}, apply_switch, text, "/X",
     "control bytes sent as they are (printer commands in the text)"},
    {"highlight", '\0', optional, "LANG", "/K", {}, apply_text, emphasis, "/K /K\"lang\"",
     "keywords bold, comments italic; LANG names every file's language (see --list-languages)"},
    {"bold", '\0', none, "", "/DARK", {}, apply_switch, emphasis, "/DARK",
     "bold print, for darker pages"},
    {"output", 'o', required, "FILE", "/O", {}, apply_text, destination, "/Ofile",
     "the job to FILE instead of a printer (\"-\" for standard output)"},
    {"to-file", '\0', none, "", "/F", {}, apply_switch, destination, "/F",
     "the job to the file testPRN"},
    {"port", '\0', required, "N", "/W", {}, apply_number, destination, "/W1 /W2 /W3",
     "the printer LPT1, LPT2 or LPT3 (the default is PRN)"},
    {"help", 'h', none, "", "", {}, want<OptionOutcome::help_wanted>, information, "",
     "this help"},
    {"usage", '\0', none, "", "/?", {}, apply_switch, information, "/?",
     "the short usage screen"},
    {"version", '\0', none, "", "", {}, want<OptionOutcome::version_wanted>, information, "",
     "the version"},
    {"list-languages", '\0', none, "", "", {}, want<OptionOutcome::languages_wanted>,
     information, "", "the languages --highlight knows, one a line"},
});
// clang-format on

struct NamedOption {
    // Both views point into the word that was split, which must outlive them.
    std::string_view name;
    // Empty optional when the word has no "="; "--name=" gives a value that is present but empty.
    std::optional<std::string_view> value;
};

// The word must begin with "--". The split is at the first "=", so a value may hold more of them:
// "--comment=a=b" gives "comment" and "a=b".
NamedOption split_long_word(std::string_view word) {
    const std::string_view body = word.substr(kLongPrefix.size());
    const std::size_t mark = body.find(kValueMark);
    if (mark == std::string_view::npos) return {body, std::nullopt};
    return {body.substr(0, mark), body.substr(mark + 1)};
}

// The options whose names begin with name; only the one when a name is whole.
std::vector<const LongOption*> options_named(std::string_view name) {
    std::vector<const LongOption*> found;
    // Every name begins with the empty string, so without this "--=x" would be ambiguous among all
    // options instead of unknown.
    if (name.empty()) return found;
    for (const LongOption& option : kLongOptions) {
        // A whole name wins at once and drops the matches collected so far, so an option stays
        // reachable even if its name begins a longer one. The comparison minds letter case.
        if (option.name == name) return {&option};
        if (option.name.starts_with(name)) found.push_back(&option);
    }
    return found;
}

const LongOption* option_with_short_name(char short_name) {
    for (const LongOption& option : kLongOptions) {
        if (option.short_name == short_name) return &option;
    }
    return nullptr;
}

// For refusals that concern the word alone. An invalid value also needs the value and the option,
// so parse_gnu_option builds that refusal itself.
OptionRefusal refusal(OptionRefusal::Why why, std::string_view word) {
    return {why, std::string(word), {}, nullptr};
}

// The option's whole word with its value, taking the next word as the value where needed.
platform::Expected<ResolvedWord, OptionRefusal> whole_word(const LongOption& option,
                                                           std::string_view given,
                                                           std::optional<std::string_view> value,
                                                           const std::string* next) {
    // The result carries the full name however short the user's word was: "--land" becomes
    // "--landscape". The refusals below quote the word as given instead.
    ResolvedWord resolved{std::string(kLongPrefix) + std::string(option.name), false};
    if (value && option.value == OptionValue::none) {
        return platform::unexpected(refusal(OptionRefusal::Why::value_not_allowed, given));
    }
    // An optional value is never taken from the next word: in "--highlight diff" the second word
    // is left alone, and only "--highlight=diff" names the language. An empty value after "="
    // counts as given, so it takes no word either.
    if (!value && option.value == OptionValue::required) {
        if (next == nullptr) {
            return platform::unexpected(refusal(OptionRefusal::Why::value_missing, given));
        }
        // The next word is taken whatever it looks like, so "--output --pdf" names a file "--pdf".
        // took_next tells the caller that this word is used up.
        value = *next;
        resolved.took_next = true;
    }
    if (value) resolved.word += kValueMark + std::string(*value);
    return resolved;
}

// "-h", "-o FILE" and "-oFILE".
platform::Expected<ResolvedWord, OptionRefusal> resolve_short_word(std::string_view word,
                                                                   const std::string* next) {
    // Needs a word of at least two characters, which is_gnu_word makes sure of.
    const LongOption* option = option_with_short_name(word[1]);
    // Short options can't be joined: "-h" takes no value, so "-hx" is refused as unknown rather
    // than read as two options.
    if (option == nullptr || (option->value == OptionValue::none && word.size() > 2)) {
        return platform::unexpected(refusal(OptionRefusal::Why::unknown, word));
    }
    std::optional<std::string_view> value;
    // Everything after the letter is the value, an "=" included: "-o=FILE" names the file "=FILE".
    if (word.size() > 2) value = word.substr(2);
    return whole_word(*option, word.substr(0, 2), value, next);
}

// The options an ambiguous word may mean, each in quotes after a blank.
std::string possible_options(std::string_view word) {
    // Repeats the search that found the word ambiguous, so the list has the order of the table:
    // "--to-" gives " '--to-line' '--to-file'". The word must still have its "--", which holds
    // because short words are never refused as ambiguous.
    std::string possible;
    for (const LongOption* option : options_named(word.substr(kLongPrefix.size()))) {
        const std::string name = std::string(kLongPrefix) + std::string(option->name);
        possible += runtime::format(kListedFormat, {name});
    }
    return possible;
}

std::string valid_values(const LongOption& option) {
    std::string valid;
    for (const OptionChoice& choice : option.choices) {
        valid += runtime::format(kListedFormat, {choice.value});
    }
    return valid;
}

}  // namespace

// The span refers to a constant table, so it and pointers to its options stay valid for the whole
// run.
std::span<const LongOption> long_options() {
    return kLongOptions;
}

// Leaves out "-", which stands for standard input, and "--", which ends the options. Slash words
// don't match either.
bool is_gnu_word(std::string_view word) {
    return word.size() > 1 && word.front() == '-' && word != kLongPrefix;
}

platform::Expected<ResolvedWord, OptionRefusal> resolve_gnu_word(std::string_view word,
                                                                 const std::string* next) {
    if (!word.starts_with(kLongPrefix)) return resolve_short_word(word, next);
    const NamedOption named = split_long_word(word);
    // Without the value, so that messages about the name quote only the option's part of the word.
    const std::string given = std::string(kLongPrefix) + std::string(named.name);
    const std::vector<const LongOption*> found = options_named(named.name);
    if (found.empty()) return platform::unexpected(refusal(OptionRefusal::Why::unknown, given));
    // A whole name gives a single match, so more than one means a beginning that several options
    // share.
    if (found.size() > 1) {
        return platform::unexpected(refusal(OptionRefusal::Why::ambiguous, given));
    }
    return whole_word(*found.front(), given, named.value, next);
}

// No next word is offered, so a required value has to be in the line itself: "--cpi=12" works,
// while "--cpi" alone is refused as missing its value. Words from a command line must therefore be
// joined by resolve_gnu_word first.
platform::Expected<OptionOutcome, OptionRefusal> parse_gnu_option(std::string_view line,
                                                                  JobSettings& settings) {
    const platform::Expected<ResolvedWord, OptionRefusal> resolved =
        resolve_gnu_word(option_word(line), nullptr);
    if (!resolved) return platform::unexpected(resolved.error());
    const NamedOption named = split_long_word(resolved->word);
    // The resolved word holds the full name, so the search finds exactly this option and front()
    // has an element. The views in named point into resolved, which lives to the end of the
    // function.
    const LongOption& option = *options_named(named.name).front();
    const OptionOutcome outcome = option.apply(option, named.value, settings);
    if (outcome != OptionOutcome::rejected) return outcome;
    // The refusal gives the option's full name, not the user's short form, and points to the
    // option so that the message can list its valid values.
    return platform::unexpected(OptionRefusal{OptionRefusal::Why::value_invalid,
                                              std::string(kLongPrefix) + std::string(option.name),
                                              std::string(named.value.value_or("")), &option});
}

std::string refusal_message(std::string_view program_name, const OptionRefusal& refusal) {
    using Why = OptionRefusal::Why;
    std::string text;
    switch (refusal.why) {
        case Why::unknown:
            text = runtime::format(kUnknownFormat, {program_name, refusal.word});
            break;
        case Why::ambiguous:
            text = runtime::format(kAmbiguousFormat,
                                   {program_name, refusal.word, possible_options(refusal.word)});
            break;
        case Why::value_missing:
            text = runtime::format(kValueMissingFormat, {program_name, refusal.word});
            break;
        case Why::value_not_allowed:
            text = runtime::format(kValueNotAllowedFormat, {program_name, refusal.word});
            break;
        case Why::value_invalid:
            // The value comes before the option here: "jetlist: invalid argument 'a5' for
            // '--paper'", then "Valid arguments are: 'a4' 'legal' 'letter'".
            text =
                runtime::format(kValueInvalidFormat, {program_name, refusal.value, refusal.word});
            // Options that take a number or a text have no choices, so their message goes without
            // the list.
            if (refusal.option != nullptr && !refusal.option->choices.empty()) {
                text += runtime::format(kValidValuesFormat, {valid_values(*refusal.option)});
            }
            break;
    }
    // The hint ends every refusal, whatever its cause.
    return text + runtime::format(kHelpHintFormat, {program_name});
}

}  // namespace jetlist
