#include "job/option_files.h"

#include <optional>

#include "platform/ascii.h"
#include "platform/interruption.h"
#include "platform/path.h"
#include "runtime/format.h"
#include "runtime/read_error.h"
#include "runtime/visible.h"

namespace jetlist {

namespace {

// The longest option word; longer lines are read whole and cut to it.
constexpr std::size_t kLongestOptionLine = 511;

constexpr char kOptionMark = '/';
constexpr std::string_view kLongOptionMark = "--";
using platform::kLineFeed;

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

bool is_letter(char c) {
    const char upper = platform::ascii_upper(c);
    return upper >= 'A' && upper <= 'Z';
}

// A slash word or a long option ("--output=job.pdf"); any other line is a remark. A short
// option is no option line: a remark such as "-only for the lab printer" must not become
// "-o" with a file name.
bool is_option_line(std::string_view line) {
    return line.front() == kOptionMark ||
           (line.starts_with(kLongOptionMark) && line.size() > kLongOptionMark.size() &&
            is_letter(line[kLongOptionMark.size()]));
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
        if (is_option_line(line) && !apply(line, place)) return FileRead::stopped;
    }
    return stream.failed() ? FileRead::failed : FileRead::to_its_end;
}

// An option file that is there but cannot be opened: its standing options are unknown.
constexpr std::string_view kUnopenedOptionFileMessage =
    "\a\n Could not read the option file %s: %s\a\n";

// Opens the file by its path; nothing when there is no such file, or when it is there but
// cannot be opened (reported, and refused set).
std::optional<runtime::TextStream> open_if_there(const std::string& path, RunIo& io,
                                                 bool& refused) {
    OpenedStream stream = io.open(path, platform::OpenMode::read);
    if (stream) return std::move(*stream);
    if (stream.error().missing) return std::nullopt;
    const bool on_terminal = io.on_terminal(StandardStream::error);
    const std::string shown = on_terminal ? runtime::visible_controls(path) : path;
    io.standard_error().write(
        runtime::format(kUnopenedOptionFileMessage, {shown, stream.error().reason}));
    refused = true;
    return std::nullopt;
}

// An option file looked for: the stream when one opened, and the name it was opened by.
struct FoundOptionFile {
    std::optional<runtime::TextStream> stream;
    std::string path;
    bool refused = false;  // one is there but could not be opened (reported)
};

// The file in the current directory, else in the program's directory; no stream when neither
// is there, or when the one found cannot be opened.
FoundOptionFile open_option_file(std::string_view name, const std::optional<std::string>& directory,
                                 RunIo& io) {
    FoundOptionFile found{std::nullopt, std::string(name)};
    found.stream = open_if_there(found.path, io, found.refused);
    if (found.stream || found.refused || !directory) return found;
    found.path = *directory + found.path;
    found.stream = open_if_there(found.path, io, found.refused);
    return found;
}

}  // namespace

OptionFilesRead load_option_files(const std::string& program_path, RunIo& io,
                                  const ApplyOptionLine& apply) {
    OptionFilesRead outcome = OptionFilesRead::whole;
    const std::optional<std::string> directory = program_directory(program_path);
    for (const std::string_view name : {kOptionsFileName, kCharsetFileName}) {
        FoundOptionFile file = open_option_file(name, directory, io);
        if (file.refused) return OptionFilesRead::not_opened;
        if (!file.stream) continue;
        const FileRead read = read_option_lines(*file.stream, file.path, apply);
        if (read == FileRead::stopped) return outcome;
        // A read that an interruption cut short is no read error: the run is cancelled.
        if (read == FileRead::failed && platform::interrupted_signal() == 0) {
            runtime::report_read_error(io.standard_error(), file.path);
            outcome = OptionFilesRead::read_failed;
        }
    }
    return outcome;
}

}  // namespace jetlist
