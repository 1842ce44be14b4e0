#include "job/driver.h"

#include <optional>
#include <string_view>
#include <utility>

#include "console/build_stamp.h"
#include "console/usage.h"
#include "job/option_files.h"
#include "job/options.h"
#include "platform/broken_pipe.h"
#include "printer/listing.h"
#include "printer/manual_duplex.h"
#include "printer/output_channel.h"
#include "printer/page_geometry.h"
#include "runtime/arguments.h"
#include "runtime/format.h"
#include "runtime/read_error.h"
#include "runtime/timestamp.h"

namespace jetlist {

namespace {

constexpr std::string_view kNothingToPrintPrompt =
    "\a I thought you wanted to print something?\a\n Press a key to continue";
constexpr std::string_view kNotFoundMessage = "\a\n %s was not found ! \a";
constexpr std::string_view kVersionFormat = "jetlist version %s\n";
constexpr std::string_view kHelpWord = "--help";
constexpr std::string_view kVersionWord = "--version";

constexpr int kSuccess = 0;
constexpr int kFailure = -1;

// One run: its words, its input and output, its settings.
struct Run {
    const std::vector<std::string>& arguments;  // program_path first, then the words
    printer::RunIo& io;
    JobSettings settings;
    bool failed = false;  // something went wrong that does not stop the run: it ends with -1
};

bool is_option_word(std::string_view word) {
    return !word.empty() && word.front() == '/';
}

// The words of the command line split into option words and file words: "--" ends the
// option words, and is itself neither.
struct Words {
    std::vector<std::string_view> options;
    std::vector<std::string_view> files;
};

Words split_words(const std::vector<std::string>& arguments) {
    Words words;
    bool options_ended = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string_view word = arguments[i];
        if (!options_ended && word == runtime::kEndOfOptions) {
            options_ended = true;
            continue;
        }
        const bool option =
            !options_ended && (is_option_word(word) || word == kHelpWord || word == kVersionWord);
        (option ? words.options : words.files).push_back(word);
    }
    return words;
}

void show_usage(Run& run) {
    console::show_usage(run.arguments.front(), run.io.standard_output(), run.io.console());
}

// Applies one option word; the status the run ends with when the word ends it.
std::optional<int> apply_option(Run& run, std::string_view word) {
    if (word == kHelpWord) {
        show_usage(run);
        return kSuccess;
    }
    if (word == kVersionWord) {
        run.io.standard_output().write(
            runtime::format(kVersionFormat, {console::program_version()}));
        return kSuccess;
    }
    switch (parse_option(word, run.settings)) {
        case OptionOutcome::applied:
            return std::nullopt;
        case OptionOutcome::usage_wanted:
            show_usage(run);
            return kSuccess;
        case OptionOutcome::usage_malformed:
            show_usage(run);
            return kFailure;
        case OptionOutcome::rejected:
            run.io.standard_error().write(
                runtime::format(kUnknownOptionMessage, {option_word(word)}));
            return kFailure;
    }
    return kFailure;
}

// The option files first, so that the command line overrides them; the status the run ends
// with when a word ends it.
std::optional<int> read_options(Run& run, const std::vector<std::string_view>& option_words) {
    std::optional<int> ended;
    const bool files_read =
        load_option_files(run.arguments.front(), run.io, [&](std::string_view line) {
            ended = apply_option(run, line);
            return !ended.has_value();
        });
    if (ended) return ended;
    if (!files_read) run.failed = true;
    for (std::string_view word : option_words) {
        if (std::optional<int> status = apply_option(run, word)) return status;
    }
    return std::nullopt;
}

// Standard input: its file word, and its name in the header and in messages.
constexpr std::string_view kStandardInputWord = "-";
constexpr std::string_view kStandardInputName = "stdin";

// Lists every file word; one that cannot be opened or read is reported and the run goes on.
// Standard input is read once: a second "-" lists nothing.
void print_files(Run& run, const std::vector<std::string_view>& files,
                 const printer::ListingFormat& format, runtime::TextStream& printer) {
    bool standard_input_read = false;
    for (std::string_view file : files) {
        std::optional<runtime::TextStream> source;
        if (file == kStandardInputWord) {
            if (std::exchange(standard_input_read, true)) continue;
            source = run.io.open_standard_input();
            file = kStandardInputName;
        } else {
            source = run.io.open(std::string(file), platform::OpenMode::read);
        }
        if (!source) {
            run.io.standard_error().write(runtime::format(kNotFoundMessage, {file}));
            run.failed = true;
            continue;
        }
        if (!printer::print_listing({file, *source}, format, printer, run.io.standard_output())) {
            runtime::report_read_error(run.io.standard_error(), file);
            run.failed = true;
        }
    }
}

// Opens the destination, lists the files and ends the job; in manual duplex mode the job
// in "testPRN" then goes to the printer in two passes, odd pages first.
int print_job(Run& run, const std::vector<std::string_view>& files) {
    const JobSettings& settings = run.settings;
    std::optional<runtime::TextStream> printer = printer::open_output_channel(settings, run.io);
    if (!printer) return kFailure;
    const printer::PageGeometry geometry =
        printer::compute_page_geometry(settings, run.io.console());
    const std::string timestamp = runtime::header_timestamp(run.io.run_time());

    printer::SelectedTextSet selected_set = printer::SelectedTextSet::job;
    print_files(run, files, {settings, geometry, timestamp, selected_set}, *printer);

    printer::end_job(*printer, settings, printer::JobEnd::listing);
    if (!printer::close_output(*printer, printer::destination_name(settings), run.io)) {
        return kFailure;
    }
    if (settings.manual_duplex && !printer::run_manual_duplex(settings, run.io)) {
        return kFailure;
    }
    return kSuccess;
}

}  // namespace

int run_job(const std::vector<std::string>& arguments, printer::RunIo& io) {
    Run run{arguments, io, {}};
    if (arguments.size() <= 1) {
        show_usage(run);
        return kSuccess;
    }
    const Words words = split_words(arguments);
    if (const std::optional<int> ended = read_options(run, words.options)) return *ended;
    if (words.files.empty()) {
        console::prompt_and_wait(io.console(), kNothingToPrintPrompt);
        show_usage(run);
        return kFailure;
    }
    const int status = print_job(run, words.files);
    return run.failed ? kFailure : status;
}

int run_program(int argc, char** argv) {
    platform::ignore_broken_pipes();
    const std::vector<std::string> arguments = runtime::expand_arguments(argc, argv);
    printer::SystemRunIo io;
    return run_job(arguments, io);
}

}  // namespace jetlist
