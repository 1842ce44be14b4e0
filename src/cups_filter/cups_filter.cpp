#include "cups_filter/cups_filter.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cups_filter/filter_messages.h"
#include "cups_filter/filter_run_io.h"
#include "cups_filter/filter_words.h"
#include "job/driver.h"
#include "platform/broken_pipe.h"
#include "platform/environment.h"
#include "platform/interruption.h"
#include "platform/program_path.h"
#include "platform/standard_descriptors.h"
#include "runtime/failure_text.h"
#include "runtime/format.h"

namespace jetlist::cups_filter {

namespace {

constexpr std::string_view kUsageMessage = "Usage: %s job-id user title copies options [file]";
constexpr std::string_view kDocumentFailedMessage = "The job's document could not be read: %s";
constexpr std::string_view kEmptyMessage = "The job is empty: there is no text to list";
constexpr std::string_view kBinaryMessage =
    "The job is not text (it holds NUL bytes): it is not listed";
constexpr std::string_view kIgnoredWordMessage =
    "%s in the jetlist option is no option word: it is ignored";
// The job's type, as the scheduler found it.
constexpr std::string_view kContentTypeVariable = "CONTENT_TYPE";
constexpr std::string_view kStandardInputWord = "-";

// The places of the scheduler's arguments.
constexpr std::size_t kTitleArgument = 3;
constexpr std::size_t kOptionsArgument = 5;
constexpr std::size_t kFileArgument = 6;

constexpr int kJobPrinted = 0;
constexpr int kJobFailed = 1;

// The job's document: its file, or standard input; nothing when the file cannot be opened
// (reported).
std::optional<runtime::TextStream> open_document(std::span<char*> arguments, SystemRunIo& system) {
    if (arguments.size() <= kFileArgument) return system.open_standard_input();
    OpenedStream file = system.open(arguments[kFileArgument], platform::OpenMode::read);
    if (file) return std::move(*file);
    system.standard_error().write(scheduler_line(
        MessageLevel::error,
        runtime::format(kDocumentFailedMessage, {runtime::failure_text(file.error())})));
    return std::nullopt;
}

// Why the document is not listed: it cannot be read, it is empty, or it is no text; nothing
// when it can be. A listing of binary bytes is pages of caret forms nobody wants.
std::optional<std::string> unlistable(runtime::TextStream& document) {
    const std::string_view start = document.peek(runtime::kStreamBufferSize);
    if (document.failed()) {
        return runtime::format(kDocumentFailedMessage,
                               {runtime::failure_text(*document.failure())});
    }
    if (start.empty()) return std::string(kEmptyMessage);
    if (start.find('\0') != std::string_view::npos) return std::string(kBinaryMessage);
    return std::nullopt;
}

FilterWords job_words(std::span<char*> arguments) {
    const std::string content_type =
        platform::environment_value(std::string(kContentTypeVariable)).value_or("");
    return filter_words({arguments[kTitleArgument], arguments[kOptionsArgument], content_type});
}

// The run's arguments: the program's path, the option words, then standard input.
std::vector<std::string> run_arguments(std::string_view argv0, const FilterWords& words) {
    std::vector<std::string> arguments = {platform::program_path(std::string(argv0))};
    arguments.insert(arguments.end(), words.words.begin(), words.words.end());
    arguments.emplace_back(kStandardInputWord);
    return arguments;
}

int filter_job(std::span<char*> arguments, SystemRunIo& system) {
    runtime::TextStream& log = system.standard_error();
    if (arguments.size() != kFileArgument && arguments.size() != kFileArgument + 1) {
        log.write(
            scheduler_line(MessageLevel::error,
                           runtime::format(kUsageMessage, {std::string_view(arguments.front())})));
        return kJobFailed;
    }
    std::optional<runtime::TextStream> document = open_document(arguments, system);
    if (!document) return kJobFailed;
    if (const std::optional<std::string> why = unlistable(*document)) {
        log.write(scheduler_line(MessageLevel::error, *why));
        return kJobFailed;
    }
    const FilterWords words = job_words(arguments);
    for (const std::string& word : words.ignored) {
        log.write(scheduler_line(MessageLevel::info, runtime::format(kIgnoredWordMessage, {word})));
    }
    const std::string_view title = arguments[kTitleArgument];
    FilterRunIo io(system, std::move(*document),
                   std::string(title.empty() ? kStandardInputName : title));
    const int status = run_job(run_arguments(arguments.front(), words), io);
    log.write(
        scheduler_lines(status == 0 ? MessageLevel::info : MessageLevel::error, io.messages()));
    return status == 0 ? kJobPrinted : kJobFailed;
}

}  // namespace

int run_filter(int argc, char** argv) {
    // First of all, so that no file the run opens can become a standard descriptor.
    platform::ClosedStreams closed_streams = platform::ensure_standard_descriptors();
    // The scheduler cancels a job with SIGTERM: the run ends its document and fails.
    const bool ready = platform::ignore_broken_pipes() && platform::catch_interruptions();
    SystemRunIo system(std::move(closed_streams));
    // The scheduler's log takes lines as they are: a CR would end up in it.
    system.standard_error().set_binary();
    const int status = filter_job(std::span<char*>(argv, static_cast<std::size_t>(argc)), system);
    const bool logged = system.standard_error().flush();
    return status == kJobPrinted && ready && logged ? kJobPrinted : kJobFailed;
}

}  // namespace jetlist::cups_filter
