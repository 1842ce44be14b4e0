#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "job/options.h"
#include "listing/job_settings.h"
#include "platform/expected.h"

namespace jetlist {

// Whether a long option takes a value.
enum class OptionValue : uint8_t {
    none,
    required,  // "--name=VALUE" or "--name VALUE"
    optional,  // "--name" or "--name=VALUE", never from the next word
};

// The groups the help shows the options in, in this order.
enum class OptionGroup : uint8_t { output, page, text, emphasis, destination, information };

// A value a long option takes, and the slash word it stands for.
struct OptionChoice {
    std::string_view value;
    std::string_view word;
};

struct LongOption;
// Applies a long option with its value (nothing when none was given) to the settings.
using ApplyLongOption = OptionOutcome (*)(const LongOption& option,
                                          std::optional<std::string_view> value,
                                          JobSettings& settings);

// One long option: what the command line, option files, the help and the completion know of it.
struct LongOption {
    std::string_view name;  // after "--"
    char short_name;        // '\0' for none
    OptionValue value;
    std::string_view value_name;  // what the help calls the value: "FILE", "N"
    // The slash word it stands for, or its start that the value completes ("/H" for /H<n>).
    std::string_view word;
    std::span<const OptionChoice> choices;  // the values it takes; empty for any value
    ApplyLongOption apply;
    OptionGroup group;
    std::string_view slash_form;  // the slash word as the help shows it: "/Hxx"
    std::string_view help;
};

// Every long option, in the order the help shows them within a group.
std::span<const LongOption> long_options();

// Why a word in GNU form is refused.
struct OptionRefusal {
    enum class Why : uint8_t {
        unknown,
        ambiguous,
        value_missing,
        value_not_allowed,
        value_invalid
    };
    Why why;
    std::string word;                    // the option as given, without its value
    std::string value;                   // with value_invalid
    const LongOption* option = nullptr;  // with value_invalid: its choices are named
};

// Whether a word is in GNU form: "-" and a character, but not "--".
bool is_gnu_word(std::string_view word);

// A word in GNU form resolved: the option's whole word ("--name" or "--name=VALUE") and
// whether the value was the next word.
struct ResolvedWord {
    std::string word;
    bool took_next = false;
};

// Resolves a word in GNU form ("--name", "--name=VALUE", a unique start of a name, "-h",
// "-o", "-oFILE"); next is the word after it (nothing at the end), the value of an option that
// requires one when the word holds none.
platform::Expected<ResolvedWord, OptionRefusal> resolve_gnu_word(std::string_view word,
                                                                 const std::string* next);

// Applies a word in GNU form, a command-line word resolved or an option-file line (its final
// newline left out), to the settings.
platform::Expected<OptionOutcome, OptionRefusal> parse_gnu_option(std::string_view line,
                                                                  JobSettings& settings);

// The message for a refused word, with the hint to the help, in the form of GNU tools.
std::string refusal_message(std::string_view program_name, const OptionRefusal& refusal);

}  // namespace jetlist
