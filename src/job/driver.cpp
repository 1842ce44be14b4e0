#include "job/driver.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "console/build_stamp.h"
#include "console/usage.h"
#include "job/diverting_run_io.h"
#include "job/help.h"
#include "job/implied_settings.h"
#include "job/long_options.h"
#include "job/manual_duplex.h"
#include "job/option_files.h"
#include "job/options.h"
#include "job/output_channel.h"
#include "job/pdf_module.h"
#include "job/sheet_counter.h"
#include "listing/contents.h"
#include "listing/geometry_report.h"
#include "listing/listing.h"
#include "listing/page_geometry.h"
#include "pcl/pcl_writer.h"
#include "pcl/symbol_sets.h"
#include "platform/broken_pipe.h"
#include "platform/clock.h"
#include "platform/destination.h"
#include "platform/interruption.h"
#include "platform/standard_descriptors.h"
#include "runtime/arguments.h"
#include "runtime/failure_text.h"
#include "runtime/format.h"
#include "runtime/read_error.h"
#include "runtime/stream_copy.h"
#include "runtime/text_in_memory.h"
#include "runtime/timestamp.h"
#include "runtime/visible.h"

namespace jetlist {

namespace {

constexpr std::string_view kNothingToPrintPrompt =
    "\a I thought you wanted to print something?\a\n Press a key to continue";
constexpr std::string_view kNotFoundMessage = "\a\n %s was not found ! \a";
constexpr std::string_view kDirectoryMessage = "\a\n %s is a directory, not a file ! \a";
constexpr std::string_view kOwnOutputMessage = "\a\n %s is the output of this run\a\n";
constexpr std::string_view kOptionLineMessage = " (%s, line %d)\n";
constexpr std::string_view kUnlistedDirectoryMessage = "\a\n %s\a\n";
constexpr std::string_view kWaitingMessage = "\n\r %s is in use by another run - waiting for it";
constexpr std::string_view kCancelledMessage = "\a\n The job was cancelled\a\n";
constexpr std::string_view kCancelledFileMessage =
    "\a\n The job was cancelled - %s is incomplete\a\n";
constexpr std::string_view kBadSourceDateMessage =
    "\a\n SOURCE_DATE_EPOCH %s from 0 to %d - program aborted!\a\n";
constexpr std::string_view kClockFailedMessage = "\a\n %s - program aborted!\a\n";
constexpr std::string_view kDocumentNotBegunMessage =
    "\a\n The PDF document could not be begun: no font was found, or it could not be read\a\n";
// A PDF needs a font it can embed: without one, the run ends before its destination is opened.
constexpr std::string_view kNoPdfFontMessage =
    "\a\n No font for the PDF was found: fontconfig knows no font of TrueType outlines - "
    "program aborted!\a\n";
// The PDF writer comes in a module of its own: without it, a PDF run ends before its
// destination is opened.
constexpr std::string_view kNoPdfModuleMessage =
    "\a\n The PDF support of this installation is missing: %s could not be loaded (%s) - "
    "program aborted!\a\n";
constexpr std::string_view kNoLatinFontMessage =
    "\a\n No font that fontconfig knows draws Latin letters: the PDF shows them as boxes\a\n";
constexpr std::string_view kNoSyntaxEmphasisMessage =
    "\a\n Syntax emphasis is not available: %s\a\n";
// The emphasis module comes in a package of its own, so that a server's jetlist needs no Qt.
constexpr std::string_view kSyntaxNotInstalledMessage =
    "\a\n Syntax emphasis is not installed: %s is missing - install the package jetlist-syntax "
    "(apt install jetlist-syntax)\a\n";
// Emphasis costs at most a bounded multiple of a plain listing: a file whose highlighting
// takes longer prints on plainly, and the job is complete all the same.
constexpr std::string_view kHighlightingCutMessage =
    "\a\n Syntax emphasis of %s took too long: the rest of the file prints without it\a\n";
// A page count (/TOTAL) needs a second reading of what comes only once (standard input, a
// pipe): it is kept in a file of the run's own, and without one the file prints uncounted.
constexpr std::string_view kUncountedMessage =
    "\a\n The pages of %s could not be counted: %s - it prints without its page count\a\n";
constexpr std::string_view kUnknownLanguageMessage =
    "\a\n No language is known as %s: its files print without syntax emphasis\a\n";
// Manual duplex of a PDF sends two documents, which one file cannot hold.
constexpr std::string_view kPdfDuplexFileMessage =
    "\a\n /DU with /PDF prints two documents, the odd and the even pages: it needs a printer, "
    "not a file - program aborted!\a\n";
// A job shown on a terminal would fill the screen with its bytes.
constexpr std::string_view kTerminalOutputMessage =
    "\a\n %s is a terminal, and a print job is not written to one: redirect standard output "
    "to a file or a command, or name a file with -o FILE - program aborted!\a\n";
// On a terminal, a job's end says how much went where: pages, or with /M2 and /M4 the sheets.
constexpr std::string_view kOnePageSummary = "1 page to %s\n";
constexpr std::string_view kPagesSummary = "%d pages to %s\n";
constexpr std::string_view kOneSheetSummary = "1 sheet to %s\n";
constexpr std::string_view kSheetsSummary = "%d sheets to %s\n";
constexpr std::string_view kStandardOutputSummaryName = "standard output";
constexpr std::string_view kSpoolerSummaryName = "the default printer";
constexpr std::string_view kVersionFormat = "jetlist version %s\n";
constexpr std::string_view kLanguageFormat = "%s\n";

constexpr int kSuccess = 0;
constexpr int kFailure = -1;
// A word in GNU form that is refused ends the run as GNU tools end for a misused option.
constexpr int kUsageError = 2;
// An interrupted run ends as the shell reports a process that a signal ended.
constexpr int kSignalStatusBase = 128;

// Standard input, looked at once: whether it is the run's own output, and if not, the stream
// with its first read made (kept for the listing).
struct StandardInput {
    bool own_output = false;
    bool taken = false;  // by its first word: standard input is read once
    runtime::TextStream stream;
};

// One run: its words, its input and output, its settings.
struct Run {
    const std::vector<std::string>& arguments;  // program_path first, then the words
    DivertingRunIo& io;
    JobSettings settings;
    bool failed = false;  // something went wrong that does not stop the run: it ends with -1
    // The files this run writes (its output, the work files, a printer that is a file): a
    // file word that is one of them is never read.
    std::vector<platform::FileIdentity> outputs;
    // What the run was writing when it was interrupted; it may be a file left incomplete.
    std::string writing;
    // The time every page header shows.
    std::string timestamp;
    // The same time as a document's date.
    std::string document_date;
    // Standard input once it has been looked at.
    std::optional<StandardInput> standard_input;
    // The sheets the job filled.
    int64_t sheets = 0;
};

// A word or name as a message repeats it: where the message shows on a terminal, control
// bytes show visibly and cannot drive it.
std::string shown(Run& run, StandardStream stream, std::string_view text) {
    if (run.io.on_terminal(stream)) return runtime::visible_controls(text);
    return std::string(text);
}

void report_error(Run& run, std::string_view format, std::string_view name) {
    const std::string name_shown = shown(run, StandardStream::error, name);
    run.io.standard_error().write(runtime::format(format, {name_shown}));
}

bool interrupted() {
    return platform::interrupted_signal() != 0;
}

bool is_option_word(std::string_view word) {
    return !word.empty() && word.front() == '/';
}

// The words of the command line split into option words and file words: "--" ends the
// option words, and is itself neither. A long option stands as its whole word, with its value.
struct Words {
    std::vector<std::string> options;
    std::vector<std::string_view> files;
};

// A word that begins with "/" and names an ordinary file is an absolute path: a file word.
// Symbol-set words stay option words whatever exists, and so does a file right in the root
// directory whose name the program takes as an option word ("/L").
bool is_absolute_file(std::string_view word, RunIo& io) {
    if (printer::symbol_set_for_word(word) != nullptr || !io.file_identity(std::string(word)))
        return false;
    if (word.find('/', 1) != std::string_view::npos) return true;
    JobSettings scratch;
    return parse_option(word, scratch) == OptionOutcome::rejected;
}

// A word in GNU form as its option's whole word; the next word is its value when it takes it
// (i moves past it). Refused when no option fits, or when its value is missing or wrong, so
// such a word ends the run before anything is opened.
platform::Expected<std::string, OptionRefusal> long_option_word(
    const std::vector<std::string>& arguments, std::size_t& i) {
    const std::string* next = i + 1 < arguments.size() ? &arguments[i + 1] : nullptr;
    platform::Expected<ResolvedWord, OptionRefusal> resolved = resolve_gnu_word(arguments[i], next);
    if (!resolved) return platform::unexpected(resolved.error());
    JobSettings scratch;
    if (auto applied = parse_gnu_option(resolved->word, scratch); !applied) {
        return platform::unexpected(applied.error());
    }
    if (resolved->took_next) ++i;
    return std::move(resolved->word);
}

platform::Expected<Words, OptionRefusal> split_words(const std::vector<std::string>& arguments,
                                                     RunIo& io) {
    Words words;
    bool options_ended = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string_view word = arguments[i];
        if (!options_ended && word == runtime::kEndOfOptions) {
            options_ended = true;
        } else if (!options_ended && is_gnu_word(word)) {
            platform::Expected<std::string, OptionRefusal> option = long_option_word(arguments, i);
            if (!option) return platform::unexpected(option.error());
            words.options.push_back(std::move(*option));
        } else if (!options_ended && is_option_word(word) && !is_absolute_file(word, io)) {
            words.options.emplace_back(word);
        } else {
            words.files.push_back(word);
        }
    }
    return words;
}

// The pause between the usage screen's halves is for a reader at a terminal; a pager or a
// file behind standard output would otherwise wait for a key that it reads itself.
void show_usage(Run& run) {
    console::show_usage(run.arguments.front(), run.io.standard_output(), run.io.console(),
                        run.io.on_terminal(StandardStream::output));
}

void report_refusal(Run& run, OptionRefusal refusal) {
    refusal.word = shown(run, StandardStream::error, refusal.word);
    refusal.value = shown(run, StandardStream::error, refusal.value);
    const std::string program = console::program_name(run.arguments.front());
    run.io.standard_error().write(refusal_message(program, refusal));
}

// The languages of syntax emphasis, one a line; without the module, why not.
int list_languages(Run& run) {
    printer::SyntaxLanguages::Loaded loaded = printer::SyntaxLanguages::load();
    if (!loaded) {
        platform::Failure why = loaded.error();
        why.name = shown(run, StandardStream::error, why.name);
        why.reason = shown(run, StandardStream::error, why.reason);
        run.io.standard_error().write(
            runtime::format(kNoSyntaxEmphasisMessage, {runtime::failure_text(why)}));
        return kFailure;
    }
    for (const std::string& name : (*loaded)->names()) {
        run.io.standard_output().write(runtime::format(kLanguageFormat, {name}));
    }
    return kSuccess;
}

// A word of either form applied; a word in GNU form that is refused says so itself.
std::optional<OptionOutcome> parse_any_option(Run& run, std::string_view word) {
    if (!is_gnu_word(option_word(word))) return parse_option(word, run.settings);
    platform::Expected<OptionOutcome, OptionRefusal> outcome = parse_gnu_option(word, run.settings);
    if (outcome) return *outcome;
    report_refusal(run, outcome.error());
    return std::nullopt;
}

// Applies one option word; the status the run ends with when the word ends it.
std::optional<int> apply_option(Run& run, std::string_view word) {
    const std::optional<OptionOutcome> outcome = parse_any_option(run, word);
    if (!outcome) return kUsageError;
    switch (*outcome) {
        case OptionOutcome::applied:
            return std::nullopt;
        case OptionOutcome::help_wanted:
            run.io.standard_output().write(help_text(console::program_name(run.arguments.front())));
            return kSuccess;
        case OptionOutcome::version_wanted:
            run.io.standard_output().write(
                runtime::format(kVersionFormat, {console::program_version()}));
            return kSuccess;
        case OptionOutcome::languages_wanted:
            return list_languages(run);
        case OptionOutcome::usage_wanted:
            show_usage(run);
            return kSuccess;
        case OptionOutcome::usage_malformed:
            show_usage(run);
            return kFailure;
        case OptionOutcome::rejected:
            report_error(run, kUnknownOptionMessage, option_word(word));
            return kFailure;
    }
    return kFailure;
}

// A word from an option file that ended the run: where it stands, on a line of its own.
void report_option_place(Run& run, const OptionLinePlace& place) {
    const std::string path = shown(run, StandardStream::error, place.path);
    run.io.standard_error().write(runtime::format(kOptionLineMessage, {path, place.number}));
}

// The option files first, so that the command line overrides them; the status the run ends
// with when a word ends it.
std::optional<int> read_options(Run& run, const std::vector<std::string>& option_words) {
    std::optional<int> ended;
    const OptionFilesRead files_read = load_option_files(
        run.arguments.front(), run.io, [&](std::string_view line, const OptionLinePlace& place) {
            ended = apply_option(run, line);
            if (ended == kFailure || ended == kUsageError) report_option_place(run, place);
            return !ended.has_value();
        });
    if (ended) return ended;
    // Standing options that are unknown (a destination, /F) would send the job elsewhere.
    if (files_read == OptionFilesRead::not_opened) return kFailure;
    if (files_read == OptionFilesRead::read_failed) run.failed = true;
    for (std::string_view word : option_words) {
        if (std::optional<int> status = apply_option(run, word)) return status;
    }
    return std::nullopt;
}

// Standard input's file word.
constexpr std::string_view kStandardInputWord = "-";

bool is_own_output(const Run& run, const std::optional<platform::FileIdentity>& identity) {
    return identity &&
           std::find(run.outputs.begin(), run.outputs.end(), *identity) != run.outputs.end();
}

bool is_own_output(Run& run, std::string_view file) {
    return is_own_output(run, run.io.file_identity(std::string(file)));
}

// Notes the identities of the files the run writes that exist by now.
void note_outputs(Run& run) {
    const JobSettings& settings = run.settings;
    std::vector<std::string> names = {destination_name(settings)};
    if (settings.manual_duplex) {
        names.emplace_back(kOddPagesFileName);
        names.emplace_back(kEvenPagesFileName);
        names.push_back(duplex_destination_name(settings));
    }
    run.outputs.clear();
    for (const std::string& name : names) {
        if (std::optional<platform::FileIdentity> identity = run.io.file_identity(name)) {
            run.outputs.push_back(*identity);
        }
    }
}

// Standard input is looked at before anything of it is printed: its first read is made then
// (it waits for no more than that read brings), so that one that cannot be read, a directory
// say, prints no header. Standard input that is the run's own output is never read.
StandardInput& look_at_standard_input(Run& run) {
    if (!run.standard_input) {
        StandardInput& input = run.standard_input.emplace();
        input.stream = run.io.open_standard_input();
        input.own_output = is_own_output(run, input.stream.identity());
        if (!input.own_output) static_cast<void>(input.stream.peek(1));
    }
    return *run.standard_input;
}

bool is_standard_input_listable(Run& run) {
    const StandardInput& input = look_at_standard_input(run);
    return !input.own_output && !input.stream.failed();
}

// Standard input to be listed; one that cannot be is reported and the run goes on. Only its
// first word takes it: a second "-" lists nothing.
std::optional<runtime::TextStream> open_standard_input(Run& run) {
    StandardInput& input = look_at_standard_input(run);
    if (std::exchange(input.taken, true)) return std::nullopt;
    if (input.own_output) {
        report_error(run, kOwnOutputMessage, run.io.standard_input_name());
    } else if (input.stream.failed()) {
        report_error(run, runtime::kReadErrorMessage, run.io.standard_input_name());
    } else {
        return std::move(input.stream);
    }
    run.failed = true;
    return std::nullopt;
}

// Opens a file word to be listed; one that cannot be (a directory, a missing file), or that is
// the run's own output, is reported and the run goes on. The one place a file word is opened.
std::optional<runtime::TextStream> open_listed_file(Run& run, std::string_view file) {
    if (file == kStandardInputWord) return open_standard_input(run);
    const std::string name(file);
    std::optional<runtime::TextStream> source;
    if (is_own_output(run, file)) {
        report_error(run, kOwnOutputMessage, file);
    } else if (run.io.is_directory(name)) {
        report_error(run, kDirectoryMessage, file);
    } else if (OpenedStream opened = run.io.open(name, platform::OpenMode::read)) {
        source = std::move(*opened);
    } else {
        report_error(run, kNotFoundMessage, file);
    }
    if (!source) run.failed = true;
    return source;
}

// Whether a file word other than standard input can be listed. Only an ordinary file is
// opened to find out: opening a named pipe would wait for its writer and take its data from
// the listing.
bool is_file_listable(Run& run, std::string_view file) {
    const std::string name(file);
    if (is_own_output(run, name) || run.io.is_directory(name)) return false;
    if (run.io.exists(name) && !run.io.file_identity(name)) return true;
    return run.io.open(name, platform::OpenMode::read).has_value();
}

// Whether any file word can be listed: a job is begun only when one can. Standard input is
// looked at last, only when no other word can be listed, so that the job need not wait for it.
bool any_file_listable(Run& run, const std::vector<std::string_view>& files) {
    const auto is_standard_input = [](std::string_view file) { return file == kStandardInputWord; };
    if (std::any_of(files.begin(), files.end(), [&](std::string_view file) {
            return !is_standard_input(file) && is_file_listable(run, file);
        })) {
        return true;
    }
    return std::any_of(files.begin(), files.end(), is_standard_input) &&
           is_standard_input_listable(run);
}

// A source's page count (/TOTAL), and whether reading it failed on the way.
struct PageCount {
    std::optional<int64_t> total;
    bool read_failed = false;
};

// A file that prints without its page count: the run did not do all it was asked.
void report_uncounted(Run& run, std::string_view name, const platform::Failure& why) {
    run.io.standard_error().write(runtime::format(
        kUncountedMessage, {shown(run, StandardStream::error, name),
                            shown(run, StandardStream::error, runtime::failure_text(why))}));
    run.failed = true;
}

// What can be read only once (standard input, a pipe, a device) is copied into a file of the
// run's own, which the source then is, read from its start; false when no such file could be
// had (reported). Whether reading the source failed on the way.
bool keep_for_second_reading(Run& run, runtime::TextStream& source, std::string_view name,
                             PageCount& count) {
    OpenedStream kept = run.io.open_scratch_file();
    if (!kept) {
        report_uncounted(run, name, kept.error());
        return false;
    }
    // The source's bytes as it reads them (its CRs dropped already) are kept as they are.
    kept->set_binary();
    count.read_failed = !runtime::copy_stream(source, *kept);
    source = std::move(*kept);
    if (const platform::Outcome rewound = source.rewind(); !rewound) {
        report_uncounted(run, name, rewound.error());
        return false;
    }
    return true;
}

// Counts the pages of a source's listing on a first reading, then sets it back to its start
// for the listing.
PageCount count_pages(Run& run, const printer::SourceFile& source,
                      const printer::ListingFormat& format, const printer::PageWriter& writer) {
    PageCount count;
    runtime::TextStream& stream = source.stream;
    if (!stream.is_ordinary_file() && !keep_for_second_reading(run, stream, source.path, count)) {
        return count;
    }
    const int64_t total = printer::count_listing_pages(source, format, writer);
    count.read_failed = count.read_failed || stream.failed();
    if (const platform::Outcome rewound = stream.rewind(); !rewound) {
        report_uncounted(run, source.path, rewound.error());
        return count;
    }
    count.total = total;
    return count;
}

// The pages the job's listings go on: how they look, and their writer.
struct JobPages {
    const printer::ListingFormat& format;
    printer::PageWriter& writer;
};

// Lists one source; a read that failed, now or when its pages were counted, is reported.
void print_source(Run& run, const printer::SourceFile& source, const JobPages& pages,
                  bool count_failed) {
    const printer::ListingOutcome listed =
        printer::print_listing(source, pages.format, pages.writer, run.io.standard_output());
    if (listed.highlighting_cut) report_error(run, kHighlightingCutMessage, source.path);
    // A read cut short by an interruption is no read error: the job is cancelled.
    if ((listed.read_failure || count_failed) && !interrupted()) {
        report_error(run, runtime::kReadErrorMessage, source.path);
        run.failed = true;
    }
}

// The name a file word's header shows: standard input's own name for "-".
std::string header_name(Run& run, std::string_view file) {
    return file == kStandardInputWord ? run.io.standard_input_name() : std::string(file);
}

// A file of the contents (/TOC), counted before anything prints.
struct CountedFile {
    std::string_view word;
    std::string name;
    PageCount count;
    // What cannot be opened again (standard input, a pipe), kept at its start.
    std::optional<runtime::TextStream> kept;
    // How far the count read a file that is opened again, when it met the file's end.
    std::optional<std::uint64_t> extent;
};

// Counts the pages of every file word that can be listed (one that cannot is reported); none
// when the run was interrupted.
std::optional<std::vector<CountedFile>> count_files(Run& run,
                                                    const std::vector<std::string_view>& files,
                                                    const JobPages& pages) {
    std::vector<CountedFile> counted;
    for (std::string_view file : files) {
        if (interrupted()) return std::nullopt;
        std::optional<runtime::TextStream> source = open_listed_file(run, file);
        if (!source) continue;
        // A file is opened again to be listed; standard input (taken once) and a pipe are kept.
        const bool opened_again = source->is_ordinary_file() && file != kStandardInputWord;
        CountedFile& entry = counted.emplace_back();
        entry.word = file;
        entry.name = header_name(run, file);
        entry.count = count_pages(run, {entry.name, *source}, pages.format, pages.writer);
        if (interrupted()) return std::nullopt;
        if (opened_again && entry.count.total) {
            entry.extent = source->reading_limit();
        } else {
            entry.kept = std::move(*source);
        }
    }
    return counted;
}

// The contents of the counted files, listed of their own.
void print_contents(Run& run, const std::vector<printer::ContentsEntry>& entries,
                    const JobPages& pages) {
    const printer::ListingFormat& format = pages.format;
    const JobSettings settings = printer::contents_settings(format.settings);
    const printer::ListingFormat contents_format{settings, format.geometry, format.timestamp};
    const printer::Contents contents = printer::contents_of(entries, contents_format, pages.writer);
    runtime::TextStream text = runtime::text_in_memory(contents.text);
    const std::optional<int64_t> contents_total =
        run.settings.total_pages ? std::optional(contents.pages) : std::nullopt;
    print_source(run,
                 {printer::kContentsName, text, contents_total, printer::ListingKind::contents},
                 {contents_format, pages.writer}, false);
}

// The contents first, then each file they name, opened again where it can be. Without every
// file's count (reported) the contents would be wrong: the files print without them.
void print_with_contents(Run& run, std::vector<CountedFile>& counted, const JobPages& pages) {
    std::vector<printer::ContentsEntry> entries;
    entries.reserve(counted.size());
    for (const CountedFile& file : counted) {
        if (file.count.total) entries.push_back({file.name, *file.count.total});
    }
    if (entries.size() == counted.size()) print_contents(run, entries, pages);
    for (CountedFile& file : counted) {
        if (interrupted()) return;
        std::optional<runtime::TextStream> source =
            file.kept ? std::move(file.kept) : open_listed_file(run, file.word);
        if (!source) continue;
        if (file.extent) source->limit_reading(*file.extent);
        const std::optional<int64_t> total =
            run.settings.total_pages ? file.count.total : std::nullopt;
        print_source(run, {file.name, *source, total}, pages, file.count.read_failed);
    }
}

// Lists every file word; one that cannot be opened or read is reported and the run goes on.
// With /TOC every file is counted first, for the contents that come before them.
void print_files(Run& run, const std::vector<std::string_view>& files, const JobPages& pages) {
    if (run.settings.contents) {
        std::optional<std::vector<CountedFile>> counted = count_files(run, files, pages);
        if (counted && !counted->empty()) print_with_contents(run, *counted, pages);
        return;
    }
    for (std::string_view file : files) {
        if (interrupted()) return;
        std::optional<runtime::TextStream> source = open_listed_file(run, file);
        if (!source) continue;
        const std::string name = header_name(run, file);
        PageCount count;
        if (run.settings.total_pages) {
            count = count_pages(run, {name, *source}, pages.format, pages.writer);
            if (interrupted()) return;
        }
        print_source(run, {name, *source, count.total}, pages, count.read_failed);
    }
}

// Holds the lock on a file the run writes; a second run that wants it waits. One that cannot
// be opened is reported with the system's reason.
bool hold_lock(Run& run, const std::string& name) {
    console::Console& console = run.io.console();
    const HeldLock held =
        run.io.hold_lock(name, [&] { console.write(runtime::format(kWaitingMessage, {name})); });
    if (!held && !interrupted()) report_open_failure(name, held.error(), run.io);
    return held.has_value();
}

// Only one run at a time writes "testPRN" and the work files beside it.
bool lock_test_file(Run& run) {
    const JobSettings& settings = run.settings;
    if (!settings.output_to_file && !settings.manual_duplex) return true;
    return hold_lock(run, std::string(kTestFileName));
}

// Only one run at a time writes the file of /O, so that two jobs never mix in it. Standard
// output, a device or a pipe is not locked, and neither is testPRN a second time.
bool lock_output_file(Run& run) {
    const JobSettings& settings = run.settings;
    if (!settings.output_file || job_on_standard_output(settings)) return true;
    const std::string name = output_file_destination(*settings.output_file);
    const std::optional<platform::FileIdentity> identity = run.io.file_identity(name);
    if (run.io.exists(name) && !identity) return true;
    if (identity && settings.manual_duplex &&
        identity == run.io.file_identity(std::string(kTestFileName))) {
        return true;
    }
    return hold_lock(run, name);
}

// A stream a job's pages are written to, and its name.
struct JobOutput {
    std::string name;
    runtime::TextStream stream;
};

// A PDF job with manual duplex writes its odd and its even sheets as two documents.
bool pdf_duplex(const JobSettings& settings) {
    return settings.page_language == PageLanguage::pdf && settings.manual_duplex;
}

// Manual duplex of a PDF into a file: /F, /O, or a printer whose variable names a file.
bool pdf_duplex_into_file(Run& run) {
    const JobSettings& settings = run.settings;
    return pdf_duplex(settings) && (settings.output_to_file || settings.output_file ||
                                    run.io.leads_to_file(duplex_destination_name(settings)));
}

// The job's destination; for a PDF with manual duplex, the page files of its odd and even
// sheets. Nothing when one could not be opened (reported).
std::vector<JobOutput> open_job_outputs(Run& run) {
    const JobSettings& settings = run.settings;
    std::vector<JobOutput> outputs;
    if (pdf_duplex(settings)) {
        for (const std::string_view name : {kOddPagesFileName, kEvenPagesFileName}) {
            std::optional<runtime::TextStream> file = open_page_file(name, run.io);
            if (!file) return {};
            outputs.push_back({std::string(name), std::move(*file)});
        }
        return outputs;
    }
    std::optional<runtime::TextStream> printer = open_output_channel(settings, run.io);
    if (printer) outputs.push_back({destination_name(settings), std::move(*printer)});
    return outputs;
}

// A PDF job's writer comes from its module (pdf), which must outlive it.
std::unique_ptr<printer::PageWriter> job_writer(const Run& run, std::vector<JobOutput>& outputs,
                                                const printer::PageGeometry& geometry,
                                                PdfModule* pdf) {
    const JobSettings& settings = run.settings;
    if (pdf == nullptr) {
        return std::make_unique<printer::PclWriter>(outputs.front().stream, settings, geometry);
    }
    runtime::TextStream* even_sheets = outputs.size() > 1 ? &outputs.back().stream : nullptr;
    return pdf->support().writer(printer::PdfOutputs{outputs.front().stream, even_sheets}, settings,
                                 geometry, run.document_date);
}

// Hands over and closes every output; false when one failed (reported).
bool close_outputs(Run& run, std::vector<JobOutput>& outputs, bool ended) {
    bool closed = true;
    for (JobOutput& output : outputs) {
        const bool good = close_output(output.stream, output.name, run.io);
        if (good && !ended) {
            // The writer could not end its document although the bytes went out.
            report_error(run, kPrintingFailedMessage, shown_destination(output.name));
        }
        closed = closed && good;
    }
    return closed && ended;
}

// Why the emphasis module gives no languages: a module that is not there is a package to
// install; one that is there but does not load names the loader's reason (a library it needs).
void report_no_emphasis(Run& run, platform::Failure why) {
    why.name = shown(run, StandardStream::error, why.name);
    why.reason = shown(run, StandardStream::error, why.reason);
    run.io.standard_error().write(
        why.missing ? runtime::format(kSyntaxNotInstalledMessage, {why.name})
                    : runtime::format(kNoSyntaxEmphasisMessage, {runtime::failure_text(why)}));
}

// With emphasis, the languages the run knows. Languages that could not be loaded, or a
// language that /K names and that is not known, are reported once; the files then print with
// the emphasis of their terminal sequences only.
std::unique_ptr<printer::SyntaxLanguages> syntax_languages(Run& run) {
    if (!run.settings.emphasis) return nullptr;
    printer::SyntaxLanguages::Loaded loaded = printer::SyntaxLanguages::load();
    if (!loaded) {
        report_no_emphasis(run, loaded.error());
        return nullptr;
    }
    std::unique_ptr<printer::SyntaxLanguages> languages = std::move(*loaded);
    const std::optional<std::string>& language = run.settings.emphasis_language;
    if (language && !languages->for_file(*language, {}, {})) {
        report_error(run, kUnknownLanguageMessage, *language);
    }
    return languages;
}

// A PDF job's writer module, loaded before anything is opened; nothing when it cannot be
// (reported).
std::optional<PdfModule> load_pdf_module(Run& run) {
    platform::Expected<PdfModule, platform::Failure> loaded = PdfModule::load();
    if (loaded) return std::move(*loaded);
    const platform::Failure& why = loaded.error();
    run.io.standard_error().write(
        runtime::format(kNoPdfModuleMessage, {shown(run, StandardStream::error, why.name),
                                              shown(run, StandardStream::error, why.reason)}));
    return std::nullopt;
}

// A PDF job's fonts, looked for before anything is opened: a run without any ends there, a
// run whose Latin text would print as boxes is warned and goes on.
bool pdf_fonts_found(Run& run, PdfModule& pdf) {
    const platform::Expected<printer::PdfFontsFound, platform::Failure> found =
        pdf.support().find_fonts(run.settings);
    // The message says what a user can do about it; the fonts' own reason adds nothing there.
    if (!found) {
        run.io.standard_error().write(kNoPdfFontMessage);
        return false;
    }
    switch (*found) {
        case printer::PdfFontsFound::no_latin:
            run.io.standard_error().write(kNoLatinFontMessage);
            return true;
        case printer::PdfFontsFound::usable:
            return true;
    }
    return true;
}

// What the console shows once the job's destination is open. The spooler writes its own
// messages (no default printer, say) straight to standard error: they begin a row of their own.
void report_job_start(Run& run, const printer::PageGeometry& geometry, const std::string& name) {
    printer::report_page_geometry(run.settings, geometry, run.io.console());
    if (goes_to_spooler(name, run.io)) run.io.console().write(kSpoolerRowEnd);
    run.writing = name;
}

// Opens the destination, lists the files on pages of the geometry and ends the job.
int print_listings(Run& run, const std::vector<std::string_view>& files,
                   const printer::PageGeometry& geometry) {
    const JobSettings& settings = run.settings;
    // Declared before the writer it makes: its code must outlive it. A PCL job needs none.
    std::optional<PdfModule> pdf;
    if (settings.page_language == PageLanguage::pdf) {
        pdf = load_pdf_module(run);
        if (!pdf || !pdf_fonts_found(run, *pdf)) return kFailure;
    }
    // Each step that creates or empties a file is taken only while the run goes on.
    if (interrupted() || !lock_test_file(run) || !lock_output_file(run) || interrupted()) {
        return kFailure;
    }
    std::vector<JobOutput> outputs = open_job_outputs(run);
    if (outputs.empty()) return kFailure;
    note_outputs(run);
    report_job_start(run, geometry, outputs.front().name);

    const std::unique_ptr<printer::PageWriter> job_pages =
        job_writer(run, outputs, geometry, pdf ? &*pdf : nullptr);
    std::optional<SheetCounter> counter;
    if (run.io.on_terminal(StandardStream::error)) counter.emplace(*job_pages);
    printer::PageWriter& writer = counter ? *counter : *job_pages;
    if (!writer.begin_job()) {
        run.io.standard_error().write(kDocumentNotBegunMessage);
        return kFailure;
    }
    const std::unique_ptr<printer::SyntaxLanguages> languages = syntax_languages(run);
    const printer::ListingFormat format{settings, geometry, run.timestamp, languages.get()};
    print_files(run, files, {format, writer});

    if (interrupted()) {
        for (JobOutput& output : outputs) output.stream.abort();
        return kFailure;
    }
    // Its failure is the destination's, reported when the destination closes, or the
    // document's own, reported as a failed printing.
    const bool ended = writer.end_job().has_value();
    if (counter) run.sheets = counter->sheets();
    return close_outputs(run, outputs, ended) ? kSuccess : kFailure;
}

// Prints the job; in manual duplex mode the job in "testPRN" then goes to the printer in two
// passes, odd pages first. When no file word can be listed, nothing is begun.
int print_job(Run& run, const std::vector<std::string_view>& files) {
    note_outputs(run);
    if (!any_file_listable(run, files)) {
        for (std::string_view file : files) static_cast<void>(open_listed_file(run, file));
        return kFailure;
    }
    // Settled once: the set-up of each pass and the listing's pages follow it.
    const printer::PageGeometry geometry = printer::page_geometry(run.settings);
    if (print_listings(run, files, geometry) != kSuccess) return kFailure;
    if (!run.settings.manual_duplex) return kSuccess;
    run.writing = duplex_destination_name(run.settings);
    return run_manual_duplex(run.settings, geometry, run.io) ? kSuccess : kFailure;
}

// An interrupted run says that its job was cancelled, and whether a file was left part
// written; its status tells the signal.
int cancel_run(Run& run, int signal_number) {
    if (!run.writing.empty() && run.io.file_identity(run.writing)) {
        report_error(run, kCancelledFileMessage, shown_destination(run.writing));
    } else {
        run.io.standard_error().write(kCancelledMessage);
    }
    return kSignalStatusBase + signal_number;
}

// The time the headers show; a SOURCE_DATE_EPOCH they cannot show is reported: the run ends
// before anything is opened.
bool take_run_time(Run& run) {
    const platform::Expected<int64_t, platform::Failure> time = run.io.run_time();
    if (!time) {
        platform::Failure why = time.error();
        why.name = shown(run, StandardStream::error, why.name);
        const std::string text = runtime::failure_text(why);
        run.io.standard_error().write(
            why.action == platform::Action::decode
                ? runtime::format(kBadSourceDateMessage, {text, platform::kLatestSourceDate})
                : runtime::format(kClockFailedMessage, {text}));
        return false;
    }
    run.timestamp = runtime::header_timestamp(*time);
    run.document_date = runtime::document_timestamp(*time);
    return true;
}

// A job for a terminal is refused before anything is opened: its bytes would fill the
// screen. A printer's variable may name a terminal device on purpose (a serial-line printer).
bool refuse_terminal_output(Run& run) {
    const std::optional<std::string>& file = run.settings.output_file;
    if (!file) return false;
    const std::string name = output_file_destination(*file);
    if (!run.io.leads_to_terminal(name)) return false;
    report_error(run, kTerminalOutputMessage, shown_destination(name));
    return true;
}

// Where the job went, as the summary names it.
std::string summary_destination(Run& run) {
    const JobSettings& settings = run.settings;
    std::string name =
        settings.manual_duplex ? duplex_destination_name(settings) : destination_name(settings);
    if (name == platform::kStandardOutputName) return std::string(kStandardOutputSummaryName);
    if (!platform::is_printer_name(name)) return name;
    return run.io.printer_target(name).value_or(std::string(kSpoolerSummaryName));
}

// On a terminal, a finished job says how many pages went where; a file or a pipe behind
// standard error keeps its bytes as they were.
void report_job_summary(Run& run) {
    if (!run.io.on_terminal(StandardStream::error)) return;
    const bool one = run.sheets == 1;
    const std::string_view format = pages_share_sheet(run.settings)
                                        ? (one ? kOneSheetSummary : kSheetsSummary)
                                        : (one ? kOnePageSummary : kPagesSummary);
    const std::string destination = shown(run, StandardStream::error, summary_destination(run));
    run.io.end_open_line();
    run.io.standard_error().write(one ? runtime::format(format, {destination})
                                      : runtime::format(format, {run.sheets, destination}));
}

// With no file word, data on standard input (a pipe, a file) is what to list, as other
// listing tools take it; a terminal or /dev/null there leaves the usage screen.
std::vector<std::string_view> files_to_list(Run& run, const Words& words) {
    if (!words.files.empty()) return words.files;
    if (run.io.standard_input_is_data()) return {kStandardInputWord};
    return {};
}

// Prints the job once every word is read and its settings are settled.
int print_settled_job(Run& run, const std::vector<std::string_view>& files) {
    settle_implied_settings(run.settings, run.io);
    if (pdf_duplex_into_file(run)) {
        run.io.standard_error().write(kPdfDuplexFileMessage);
        return kFailure;
    }
    if (refuse_terminal_output(run) || !take_run_time(run)) return kFailure;
    if (job_on_standard_output(run.settings)) run.io.divert_standard_output();
    const int status = print_job(run, files);
    if (status != kSuccess || run.failed) return kFailure;
    report_job_summary(run);
    return kSuccess;
}

int run_words(Run& run) {
    const std::vector<std::string>& arguments = run.arguments;
    if (arguments.size() <= 1 && !run.io.standard_input_is_data()) {
        show_usage(run);
        return kSuccess;
    }
    const platform::Expected<Words, OptionRefusal> words = split_words(arguments, run.io);
    if (!words) {
        report_refusal(run, words.error());
        return kUsageError;
    }
    if (const std::optional<int> ended = read_options(run, words->options)) return *ended;
    // An interruption before the job begins ends the run with nothing touched.
    if (interrupted()) return kFailure;
    const std::vector<std::string_view> files = files_to_list(run, *words);
    if (files.empty()) {
        console::prompt_and_wait(run.io.console(), kNothingToPrintPrompt);
        show_usage(run);
        return kFailure;
    }
    return print_settled_job(run, files);
}

}  // namespace

int run_job(const std::vector<std::string>& arguments, RunIo& io) {
    DivertingRunIo run_io(io);
    Run run{arguments, run_io, {}, false, {}, {}, {}, {}, {}};
    int status = run_words(run);
    if (const int signal_number = platform::interrupted_signal(); signal_number != 0) {
        status = cancel_run(run, signal_number);
    }
    // Text that could not reach standard output or standard error is a failure too.
    const bool output_written = io.standard_output().flush();
    const bool error_written = !io.standard_error().failed();
    if (status == kSuccess && !(output_written && error_written)) return kFailure;
    return status;
}

int run_program(int argc, char** argv) {
    // First of all, so that no file the run opens can become a standard descriptor.
    platform::ClosedStreams closed_streams = platform::ensure_standard_descriptors();
    const bool descriptors_ready = !closed_streams.failure;
    const bool broken_pipes_ignored = platform::ignore_broken_pipes();
    const bool interruptions_caught = platform::catch_interruptions();
    std::vector<platform::Failure> unlisted;
    const std::vector<std::string> arguments = runtime::expand_arguments(argc, argv, unlisted);
    SystemRunIo io(std::move(closed_streams));
    for (platform::Failure& failure : unlisted) {
        failure.name = runtime::visible_controls(failure.name);
        io.standard_error().write(
            runtime::format(kUnlistedDirectoryMessage, {runtime::failure_text(failure)}));
    }
    const int status = run_job(arguments, io);
    io.end_open_line();
    if (status == kSuccess &&
        !(descriptors_ready && broken_pipes_ignored && interruptions_caught)) {
        return kFailure;
    }
    return status;
}

}  // namespace jetlist
