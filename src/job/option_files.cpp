#include "job/option_files.h"

#include <optional>

#include "platform/program_path.h"
#include "runtime/read_error.h"

namespace jetlist {

namespace {

// The longest option word; longer lines are read whole and cut to it.
constexpr std::size_t kLongestOptionLine = 511;

constexpr char kOptionMark = '/';
constexpr char kLineFeed = '\n';

// The program's directory with its final separator; nothing when the path names none.
std::optional<std::string> program_directory(const std::string& program_path) {
    const std::size_t last = program_path.find_last_of(platform::kDirectorySeparators);
    if (last == std::string::npos) return std::nullopt;
    return program_path.substr(0, last + 1);
}

// Reads one line whole: its first kLongestOptionLine bytes, with its line end when it has
// one. False at the end of the data and when the read failed.
bool read_option_line(runtime::TextStream& stream, std::string& line) {
    if (!runtime::read_line(stream, line, kLongestOptionLine + 1)) return false;
    bool ended = line.back() == kLineFeed;
    std::string rest;
    while (!ended && runtime::read_line(stream, rest, kLongestOptionLine + 1)) {
        ended = rest.back() == kLineFeed;
    }
    if (stream.in_error) return false;
    if (ended && line.back() != kLineFeed) line.push_back(kLineFeed);
    return true;
}

OptionFilesOutcome read_option_lines(runtime::TextStream& stream,
                                     const std::function<bool(std::string_view line)>& apply) {
    std::string line;
    while (read_option_line(stream, line)) {
        if (line.front() == kOptionMark && !apply(line)) return OptionFilesOutcome::stopped;
    }
    return stream.in_error ? OptionFilesOutcome::read_error : OptionFilesOutcome::read;
}

}  // namespace

OptionFilesOutcome load_option_files(const std::string& program_path,
                                     runtime::TextStream& standard_error,
                                     platform::OpenedDestinations& destinations,
                                     const std::function<bool(std::string_view line)>& apply) {
    OptionFilesOutcome outcome = OptionFilesOutcome::read;
    const std::optional<std::string> directory = program_directory(program_path);
    for (const std::string_view name : {kOptionsFileName, kCharsetFileName}) {
        std::string path(name);
        auto stream = runtime::open_stream(path, platform::OpenMode::read, destinations);
        if (!stream && directory) {
            path = *directory + path;
            stream = runtime::open_stream(path, platform::OpenMode::read, destinations);
        }
        if (!stream) continue;
        const OptionFilesOutcome file_outcome = read_option_lines(*stream, apply);
        runtime::close_stream(*stream);
        if (file_outcome == OptionFilesOutcome::stopped) return file_outcome;
        if (file_outcome == OptionFilesOutcome::read_error) {
            runtime::report_read_error(standard_error, path);
            outcome = file_outcome;
        }
    }
    return outcome;
}

}  // namespace jetlist
