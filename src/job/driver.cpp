#include "job/driver.h"

#include <optional>
#include <string_view>

#include "console/build_stamp.h"
#include "console/usage.h"
#include "job/option_files.h"
#include "job/options.h"
#include "platform/broken_pipe.h"
#include "platform/clock.h"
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

bool is_option_word(std::string_view word) {
    return !word.empty() && word.front() == '/';
}

// The words of the command line sorted into option words and file words: "--" ends the
// option words, and is itself neither.
struct Words {
    std::vector<std::string_view> options;
    std::vector<std::string_view> files;
};

Words sort_words(const std::vector<std::string>& arguments) {
    Words words;
    bool options_ended = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string_view word = arguments[i];
        if (options_ended) {
            words.files.push_back(word);
        } else if (word == runtime::kEndOfOptions) {
            options_ended = true;
        } else if (is_option_word(word) || word == kHelpWord || word == kVersionWord) {
            words.options.push_back(word);
        } else {
            words.files.push_back(word);
        }
    }
    return words;
}

void show_usage(Run& run) {
    console::show_usage(run.arguments.front(), run.standard_output, *run.console);
}

// Applies one option word; the status the run ends with when the word ends it.
std::optional<int> apply_option(Run& run, std::string_view word) {
    if (word == kHelpWord) {
        show_usage(run);
        return kSuccess;
    }
    if (word == kVersionWord) {
        runtime::write_text(run.standard_output,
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
            runtime::write_text(run.standard_error,
                                runtime::format(kUnknownOptionMessage, {option_word(word)}));
            return kFailure;
    }
    return kFailure;
}

// Lists every file word; false when one could not be opened or read.
bool print_files(Run& run, const std::vector<std::string_view>& files,
                 const printer::ListingFormat& format, runtime::TextStream& printer) {
    bool all_printed = true;
    for (std::string_view file : files) {
        std::optional<runtime::TextStream> source =
            runtime::open_stream(std::string(file), platform::OpenMode::read, run.destinations);
        if (!source) {
            runtime::write_text(run.standard_error, runtime::format(kNotFoundMessage, {file}));
            all_printed = false;
            continue;
        }
        const bool read =
            printer::print_listing({file, *source}, format, printer, run.standard_output);
        runtime::close_stream(*source);
        if (!read) {
            runtime::report_read_error(run.standard_error, file);
            all_printed = false;
        }
    }
    return all_printed;
}

}  // namespace

int run_job(Run& run) {
    if (run.arguments.size() <= 1) {
        show_usage(run);
        return kSuccess;
    }
    // Standing options first, so that the command line overrides them.
    std::optional<int> ended;
    const OptionFilesOutcome files_read = load_option_files(
        run.arguments.front(), run.standard_error, run.destinations, [&](std::string_view line) {
            ended = apply_option(run, line);
            return !ended.has_value();
        });
    if (ended) return *ended;
    run.header_timestamp = runtime::header_timestamp(platform::run_time());

    const Words words = sort_words(run.arguments);
    for (std::string_view word : words.options) {
        if (const std::optional<int> status = apply_option(run, word)) return *status;
    }
    if (words.files.empty()) {
        console::prompt_and_wait(*run.console, kNothingToPrintPrompt);
        show_usage(run);
        return kFailure;
    }

    JobSettings& settings = run.settings;
    std::optional<runtime::TextStream> printer =
        printer::open_output_channel(settings, run.destinations, run.standard_output);
    if (!printer) return kFailure;
    const printer::PageGeometry geometry = printer::compute_page_geometry(settings, *run.console);

    const bool all_printed =
        print_files(run, words.files, {settings, geometry, run.header_timestamp}, *printer);

    runtime::write_text(*printer, printer::kPrinterReset);
    if (settings.printer_duplex) runtime::write_text(*printer, printer::kSimplex);
    int status =
        printer::close_printer(*printer, printer::destination_name(settings), run.standard_error);
    // The job in "testPRN" goes to the printer in two passes, odd pages first.
    if (settings.manual_duplex && status == kSuccess) {
        status = printer::run_manual_duplex(settings, run.standard_output, run.standard_error,
                                            *run.console, run.destinations);
    }
    return all_printed && files_read != OptionFilesOutcome::read_error ? status : kFailure;
}

int run_program(int argc, char** argv) {
    platform::ignore_broken_pipes();
    Run run;
    run.arguments = runtime::expand_arguments(argc, argv);
    run.standard_output = runtime::standard_stream(1);
    run.standard_error = runtime::standard_stream(2);
    const std::unique_ptr<console::Console> console = console::open_console(run.standard_error);
    run.console = console.get();
    const int status = run_job(run);
    runtime::close_stream(run.standard_output);
    runtime::close_stream(run.standard_error);
    return status;
}

}  // namespace jetlist
