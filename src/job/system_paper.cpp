/*
 * Settles on one of three papers from a name the system gives, with Letter whenever no known name
 * turns up. A name from the environment is looked up untrimmed; the file's text is first searched
 * for its name.
 */
#include "job/system_paper.h"

#include <array>

#include "platform/ascii.h"

namespace jetlist {

namespace {

struct PaperName {
    std::string_view name;
    Paper paper;
};

constexpr std::array kPaperNames = {
    PaperName{"a4", Paper::a4},
    PaperName{"legal", Paper::legal},
    PaperName{"letter", Paper::letter},
};

constexpr char kCommentMark = '#';
constexpr std::string_view kBlanks = " \t\r\f\v";
// A papersize file is a line or two; a name is never further in.
constexpr std::size_t kConfigReadLimit = 4096;

}  // namespace

Paper paper_for_name(std::string_view name) {
    for (const PaperName& row : kPaperNames) {
        if (platform::equal_ignoring_case(row.name, name)) return row.paper;
    }
    return Paper::letter;
}

// The result points into the text, which must outlive it.
std::optional<std::string_view> paper_config_name(std::string_view text) {
    while (!text.empty()) {
        const std::size_t end = text.find(platform::kLineFeed);
        std::string_view line = text.substr(0, end);
        // A last line without a line feed leaves nothing, which ends the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const std::size_t start = line.find_first_not_of(kBlanks);
        if (start == std::string_view::npos || line[start] == kCommentMark) continue;
        line.remove_prefix(start);
        // A mark counts only at a line's start: "a4#x" stays whole, while " a4\r" gives "a4".
        return line.substr(0, line.find_first_of(kBlanks));
    }
    return std::nullopt;
}

Paper system_paper(RunIo& io) {
    if (const std::optional<std::string> named =
            io.environment_value(std::string(kPaperSizeVariable))) {
        // A set variable decides alone: "b5" gives Letter and the file stays unopened.
        return paper_for_name(*named);
    }
    OpenedStream config = io.open(std::string(kPaperConfigPath), platform::OpenMode::read);
    if (!config) return Paper::letter;
    const std::optional<std::string_view> name = paper_config_name(config->peek(kConfigReadLimit));
    return name ? paper_for_name(*name) : Paper::letter;
}

}  // namespace jetlist
