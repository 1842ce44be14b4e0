/*
 * Builds the --help screen from the option table that the parser also uses, so a new table row
 * shows up here by itself. help_text writes the usage line and the introduction, then goes through
 * the whole table once for each group title and adds the options of that group, and ends with the
 * examples. option_lines lays out one option in three columns, filling the last with the pieces
 * from description_pieces.
 */
#include "job/help.h"

#include <array>
#include <vector>

#include "job/long_options.h"
#include "runtime/format.h"

namespace jetlist {

namespace {

constexpr std::string_view kUsageFormat = "Usage: %s [OPTION]... [--] FILE...\n";
constexpr std::string_view kIntroduction =
    "Print text files as paged listings with line numbers, in PCL or as a PDF.\n"
    "Every option has a slash form and a long form, and the two mix freely; an\n"
    "option file (options.djp, charset.djp) holds either, one a line. A long\n"
    "option's value follows \"=\" or is the next word. \"--\" ends the options;\n"
    "\"-\" reads standard input.\n";
constexpr std::string_view kExamples =
    "\nExamples:\n"
    "  jetlist --landscape report.txt          landscape, as jetlist /L report.txt\n"
    "  jetlist --pdf -o report.pdf report.txt  a PDF document to look at first\n"
    "  jetlist --two-up --cpi=12 src/*.cpp     two pages on each sheet\n"
    "  git diff | jetlist --highlight=diff -   standard input with emphasis\n"
    "  jetlist --to-file -- /var/log/syslog    to testPRN; a path after \"--\"\n";

// Indexed by the numeric value of OptionGroup, so the titles must stand in the order of its
// enumerators. An option whose group has no title here is left out of the help.
constexpr std::array<std::string_view, 6> kGroupTitles = {
    "Output", "Page", "Text", "Emphasis", "Destination", "Information",
};

constexpr std::string_view kIndent = "  ";
constexpr std::size_t kSlashColumn = 15;
constexpr std::size_t kLongColumn = 22;
// 2 + 15 + 22 = 39, which leaves 41 of the 80 columns for the description.
constexpr std::size_t kTextColumn = kIndent.size() + kSlashColumn + kLongColumn;
constexpr std::string_view kShortFormat = "-%s, ";
constexpr std::string_view kChoiceFormat = "%s (%s)";
constexpr std::string_view kListSeparator = ",";

// The long form as the help shows it: "-o, --output=FILE", "--highlight[=LANG]".
std::string long_form(const LongOption& option) {
    std::string form;
    if (option.short_name != '\0') {
        form = runtime::format(kShortFormat, {std::string_view(&option.short_name, 1)});
    }
    form += "--";
    form += option.name;
    if (option.value == OptionValue::required) form += "=" + std::string(option.value_name);
    if (option.value == OptionValue::optional) form += "[=" + std::string(option.value_name) + "]";
    return form;
}

// The description's words, then each value with the slash word it stands for: a value and
// its word never part at the end of a line.
std::vector<std::string> description_pieces(const LongOption& option) {
    std::vector<std::string> pieces;
    std::string_view text = option.help;
    while (!text.empty()) {
        const std::size_t blank = text.find(' ');
        pieces.emplace_back(text.substr(0, blank));
        text = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
    }
    // A single value is the description's own.
    if (option.choices.size() < 2) return pieces;
    // A piece may hold a blank, as in "a4 (/PA),", since only whole pieces move to a new line. A
    // value with an empty word, such as "letter", stands without parentheses.
    for (const OptionChoice& choice : option.choices) {
        pieces.push_back(choice.word.empty()
                             ? std::string(choice.value)
                             : runtime::format(kChoiceFormat, {choice.value, choice.word}));
        if (&choice != &option.choices.back()) pieces.back() += kListSeparator;
    }
    return pieces;
}

std::string padded(std::string text, std::size_t width) {
    // At least one blank always follows the text, even when it fills its column or runs over, so
    // neighbouring columns can't touch.
    text.resize(std::max(text.size() + 1, width), ' ');
    return text;
}

// One option: its forms, then its description filled into the last column.
std::string option_lines(const LongOption& option) {
    std::string lines = std::string(kIndent) +
                        padded(std::string(option.slash_form), kSlashColumn) +
                        padded(long_form(option), kLongColumn);
    std::size_t column = lines.size();
    bool line_empty = true;
    for (const std::string& piece : description_pieces(option)) {
        // The 1 counts the blank before the piece: at column 70 a piece of 9 still fits in 80, one
        // of 10 wraps. The first piece on a line is placed whatever its length, so a long one
        // can't leave an empty line before it.
        if (!line_empty && column + 1 + piece.size() > kHelpWidth) {
            lines += "\n" + std::string(kTextColumn, ' ');
            column = kTextColumn;
            line_empty = true;
        }
        if (!line_empty) {
            lines += ' ';
            ++column;
        }
        lines += piece;
        column += piece.size();
        line_empty = false;
    }
    return lines + "\n";
}

}  // namespace

std::string help_text(std::string_view program_name) {
    std::string text = runtime::format(kUsageFormat, {program_name});
    text += kIntroduction;
    for (std::size_t group = 0; group < kGroupTitles.size(); ++group) {
        text += "\n" + std::string(kGroupTitles[group]) + ":\n";
        // Within a group the options keep the order of the table.
        for (const LongOption& option : long_options()) {
            if (static_cast<std::size_t>(option.group) == group) text += option_lines(option);
        }
    }
    return text + std::string(kExamples);
}

}  // namespace jetlist
