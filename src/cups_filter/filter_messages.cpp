/*
 * Gathers what a run writes into a shared string and later recasts that text as log lines for the
 * scheduler. Each line gets its level's prefix and a closing line feed, and one level serves the
 * whole text.
 */
#include "cups_filter/filter_messages.h"

#include "platform/ascii.h"

namespace jetlist::cups_filter {

namespace {

constexpr std::string_view kErrorPrefix = "ERROR: ";
constexpr std::string_view kInfoPrefix = "INFO: ";
// Bytes that frame the run's messages on a terminal and mean nothing in a log.
constexpr std::string_view kFraming = " \t\a\r";
constexpr std::string_view kLineEnds = "\n\r";

// Cuts framing bytes at both ends only; those between words stay. A line of nothing but framing
// gives an empty view.
std::string_view trimmed(std::string_view line) {
    const std::size_t first = line.find_first_not_of(kFraming);
    if (first == std::string_view::npos) return {};
    const std::size_t last = line.find_last_not_of(kFraming);
    return line.substr(first, last - first + 1);
}

}  // namespace

// Nothing can be read back: the answer is zero bytes, not a failure.
platform::Expected<std::size_t, platform::Failure> CollectedText::read(char* /*data*/,
                                                                       std::size_t /*size*/) {
    return std::size_t{0};
}

platform::Outcome CollectedText::write(const char* data, std::size_t size) {
    text_->append(data, size);
    return platform::Done{};
}

std::string scheduler_line(MessageLevel level, std::string_view text) {
    std::string line(level == MessageLevel::error ? kErrorPrefix : kInfoPrefix);
    line += text;
    line += platform::kLineFeed;
    return line;
}

std::string scheduler_lines(MessageLevel level, std::string_view messages) {
    std::string lines;
    while (!messages.empty()) {
        // Either byte ends a line, so "a\r\nb" splits into "a", an empty piece that is dropped,
        // and "b".
        const std::size_t end = messages.find_first_of(kLineEnds);
        const std::string_view line = trimmed(messages.substr(0, end));
        if (!line.empty()) lines += scheduler_line(level, line);
        // Without this stop, npos + 1 would wrap to 0, nothing would be removed and the loop would
        // not end.
        if (end == std::string_view::npos) break;
        messages.remove_prefix(end + 1);
    }
    return lines;
}

}  // namespace jetlist::cups_filter
