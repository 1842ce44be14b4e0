#include "job/option_files.h"

#include <optional>

#include "platform/interruption.h"
#include "platform/path.h"
#include "runtime/read_error.h"

namespace jetlist {

namespace {

// The longest option word; longer lines are read whole and cut to it.
constexpr std::size_t kLongestOptionLine = 511;

constexpr char kOptionMark = '/';
constexpr char kLineFeed = '\n';

// The program's directory with its final separator; nothing when the path names none.
std::optional<std::string> program_directory(const std::string& program_path) {
    const std::string_view directory = platform::split_path(program_path).directory;
    if (directory.empty()) return std::nullopt;
    return std::string(directory);
}

// Reads one line whole: its first kLongestOptionLine bytes, with its line end when it has
// one. False at the end of the data and when the read failed.
bool read_option_line(runtime::TextStream& stream, std::string& line) {
    if (!stream.read_line(line, kLongestOptionLine + 1)) return false;
    bool ended = line.back() == kLineFeed;
    std::string rest;
    while (!ended && stream.read_line(rest, kLongestOptionLine + 1)) {
        ended = rest.back() == kLineFeed;
    }
    if (stream.failed()) return false;
    if (ended && line.back() != kLineFeed) line.push_back(kLineFeed);
    return true;
}

// How reading one option file ended.
enum class FileRead {
    to_its_end,
    stopped,  // apply answered false for a line: no later line was handed over
    failed,
};

FileRead read_option_lines(runtime::TextStream& stream, std::string_view path,
                           const ApplyOptionLine& apply) {
    std::string line;
    OptionLinePlace place{path, 0};
    while (read_option_line(stream, line)) {
        ++place.number;
        if (line.front() == kOptionMark && !apply(line, place)) return FileRead::stopped;
    }
    return stream.failed() ? FileRead::failed : FileRead::to_its_end;
}

// The file in the current directory, else in the program's directory; nothing when neither
// opens. path becomes the name it was opened by.
std::optional<runtime::TextStream> open_option_file(std::string_view name,
                                                    const std::optional<std::string>& directory,
                                                    printer::RunIo& io, std::string& path) {
    path = std::string(name);
    std::optional<runtime::TextStream> stream = io.open(path, platform::OpenMode::read);
    if (stream || !directory) return stream;
    path = *directory + path;
    return io.open(path, platform::OpenMode::read);
}

}  // namespace

bool load_option_files(const std::string& program_path, printer::RunIo& io,
                       const ApplyOptionLine& apply) {
    bool all_read = true;
    const std::optional<std::string> directory = program_directory(program_path);
    for (const std::string_view name : {kOptionsFileName, kCharsetFileName}) {
        std::string path;
        std::optional<runtime::TextStream> stream = open_option_file(name, directory, io, path);
        if (!stream) continue;
        const FileRead read = read_option_lines(*stream, path, apply);
        if (read == FileRead::stopped) return all_read;
        // A read that an interruption cut short is no read error: the run is cancelled.
        if (read == FileRead::failed && platform::interrupted_signal() == 0) {
            runtime::report_read_error(io.standard_error(), path);
            all_read = false;
        }
    }
    return all_read;
}

}  // namespace jetlist
