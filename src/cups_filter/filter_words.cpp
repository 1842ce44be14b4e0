#include "cups_filter/filter_words.h"

#include <cups/cups.h>

#include <array>
#include <optional>
#include <utility>

#include "job/options.h"
#include "platform/ascii.h"

namespace jetlist::cups_filter {

namespace {

constexpr std::string_view kPrettyPrintOption = "prettyprint";
constexpr std::string_view kLandscapeOption = "landscape";
constexpr std::string_view kOrientationOption = "orientation-requested";
constexpr std::string_view kPitchOption = "cpi";
constexpr std::string_view kLineSpacingOption = "lpi";
constexpr std::string_view kMediaOption = "media";
constexpr std::string_view kPageSizeOption = "PageSize";
constexpr std::string_view kWordsOption = "jetlist";

constexpr std::string_view kEmphasisWord = "/K";
constexpr std::string_view kLandscapeWord = "/L";
constexpr std::string_view kEightLinesWord = "/S";
// The job is a PDF on standard output, whatever the passed words said.
constexpr std::array<std::string_view, 2> kJobWords = {"/PDF", "/O-"};

// Landscape and reverse landscape, as IPP numbers them.
constexpr std::array<std::string_view, 2> kLandscapeOrientations = {"4", "5"};
constexpr std::string_view kEightLinesPerInch = "8";

struct Pair {
    std::string_view option;
    std::string_view word;
};

constexpr std::array<Pair, 4> kPitches = {{
    {"10", "/CPI10"},
    {"12", "/CPI12"},
    {"16.5", "/CPI16"},
    {"20", "/CPI20"},
}};

// A media name, by its common and its PWG name, and the paper word; Letter is named too, since
// a PDF without a paper word takes the system's paper.
constexpr std::array<Pair, 6> kPapers = {{
    {"a4", "/PA"},
    {"iso_a4_210x297mm", "/PA"},
    {"legal", "/PL"},
    {"na_legal_8.5x14in", "/PL"},
    {"letter", "--paper=letter"},
    {"na_letter_8.5x11in", "--paper=letter"},
}};

// The languages that the scheduler's own types name; for any other text the title decides.
constexpr std::array<Pair, 3> kLanguages = {{
    {"application/x-csource", "/K\"C\""},
    {"application/x-shell", "/K\"Bash\""},
    {"application/x-perl", "/K\"Perl\""},
}};

constexpr std::array<std::string_view, 4> kFalseValues = {"false", "no", "off", "0"};
// What libcups makes the value of an option given as a bare name.
constexpr std::string_view kBareValue = "true";

// The job's options as libcups parses them, freed with it.
class ParsedOptions {
  public:
    explicit ParsedOptions(std::string_view text) {
        const std::string owned(text);
        count_ = cupsParseOptions(owned.c_str(), 0, &options_);
    }
    ParsedOptions(const ParsedOptions&) = delete;
    ParsedOptions& operator=(const ParsedOptions&) = delete;
    ~ParsedOptions() { cupsFreeOptions(count_, options_); }

    std::optional<std::string_view> value(std::string_view name) const {
        const std::string owned(name);
        const char* found = cupsGetOption(owned.c_str(), count_, options_);
        if (found == nullptr) return std::nullopt;
        return std::string_view(found);
    }

    // A switch: given, and not turned off ("noprettyprint" or prettyprint=false).
    bool is_on(std::string_view name) const {
        const std::optional<std::string_view> found = value(name);
        if (!found) return false;
        for (std::string_view off : kFalseValues) {
            if (platform::equal_ignoring_case(*found, off)) return false;
        }
        return true;
    }

    // The options named as option words and given no value, in the order of their names.
    void add_bare_words(std::vector<std::string>& words) const {
        for (int i = 0; i < count_; ++i) {
            const std::string_view name = options_[i].name;
            if (name.starts_with('/') && std::string_view(options_[i].value) == kBareValue) {
                words.emplace_back(name);
            }
        }
    }

  private:
    int count_ = 0;
    cups_option_t* options_ = nullptr;
};

template <std::size_t size>
std::optional<std::string_view> word_for(const std::array<Pair, size>& table,
                                         std::string_view option) {
    for (const Pair& pair : table) {
        if (platform::equal_ignoring_case(pair.option, option)) return pair.word;
    }
    return std::nullopt;
}

void add(std::vector<std::string>& words, std::optional<std::string_view> word) {
    if (word && !word->empty()) words.emplace_back(*word);
}

// The first media name of the list that is a paper the run knows ("A4,Tray1").
std::optional<std::string_view> paper_word(std::string_view media) {
    while (!media.empty()) {
        const std::size_t comma = media.find(',');
        if (std::optional<std::string_view> word = word_for(kPapers, media.substr(0, comma))) {
            return word;
        }
        if (comma == std::string_view::npos) break;
        media.remove_prefix(comma + 1);
    }
    return std::nullopt;
}

bool is_landscape(const ParsedOptions& options) {
    const std::optional<std::string_view> orientation = options.value(kOrientationOption);
    if (orientation) {
        for (std::string_view landscape : kLandscapeOrientations) {
            if (*orientation == landscape) return true;
        }
    }
    return options.is_on(kLandscapeOption);
}

void add_option_words(const ParsedOptions& options, const FilterRequest& request,
                      std::vector<std::string>& words) {
    if (options.is_on(kPrettyPrintOption)) {
        const std::optional<std::string_view> named = word_for(kLanguages, request.content_type);
        add(words, named ? named : kEmphasisWord);
    }
    if (is_landscape(options)) add(words, kLandscapeWord);
    if (const std::optional<std::string_view> pitch = options.value(kPitchOption)) {
        add(words, word_for(kPitches, *pitch));
    }
    if (options.value(kLineSpacingOption) == kEightLinesPerInch) add(words, kEightLinesWord);
    for (std::string_view name : {kMediaOption, kPageSizeOption}) {
        if (const std::optional<std::string_view> media = options.value(name)) {
            add(words, paper_word(*media));
            break;
        }
    }
}

// The passed words, split at blanks outside double quotes (/C"a comment").
std::vector<std::string> split_words(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    for (const char c : text) {
        if (c == '"') quoted = !quoted;
        if (!quoted && (c == ' ' || c == '\t')) {
            if (!word.empty()) words.push_back(std::exchange(word, {}));
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

// A passed word the run takes as an option: it begins with "/" and only sets something.
bool is_setting_word(std::string_view word) {
    JobSettings scratch;
    return !word.empty() && word.front() == '/' &&
           parse_option(word, scratch) == OptionOutcome::applied;
}

}  // namespace

FilterWords filter_words(const FilterRequest& request) {
    const ParsedOptions options(request.options);
    FilterWords result;
    add_option_words(options, request, result.words);
    std::vector<std::string> passed;
    if (const std::optional<std::string_view> words = options.value(kWordsOption)) {
        passed = split_words(*words);
    }
    // `-o jetlist="/N /D"` as a shell leaves it: the words after the first become options of
    // their own, with no value.
    options.add_bare_words(passed);
    for (std::string& word : passed) {
        (is_setting_word(word) ? result.words : result.ignored).push_back(std::move(word));
    }
    for (std::string_view word : kJobWords) result.words.emplace_back(word);
    return result;
}

}  // namespace jetlist::cups_filter
