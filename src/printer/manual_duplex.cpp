#include "printer/manual_duplex.h"

#include <optional>
#include <string>

#include "printer/listing.h"
#include "printer/output_channel.h"
#include "runtime/format.h"
#include "runtime/read_error.h"

namespace jetlist::printer {

namespace {

using runtime::TextStream;

// The even pass ends the printer job: eject the last page, reset the printer, then the PJL
// universal exit and end of job.
constexpr std::string_view kPjlEndOfJob = "\x1b%-12345X@PJL EOJ\n";
// Pieces as large as the stream buffer keep the reads few; a line of any length passes whole.
constexpr std::size_t kPieceLimit = runtime::kStreamBufferSize;

std::optional<TextStream> open_work_file(std::string_view name, platform::OpenMode mode,
                                         TextStream& standard_output,
                                         platform::OpenedDestinations& destinations) {
    std::optional<TextStream> stream = runtime::open_stream(std::string(name), mode, destinations);
    if (!stream) {
        runtime::write_text(standard_output, runtime::format(kWorkFileMissingMessage, {name}));
    }
    return stream;
}

std::string duplex_destination_name(const JobSettings& settings) {
    if (settings.output_to_file) return std::string(kDuplexFileName);
    // The same printer that a job without manual duplex would go to.
    JobSettings direct = settings;
    direct.manual_duplex = 0;
    return destination_name(direct);
}

// A printer name is always opened "wt" (the destination layer appends to a file behind it on
// a later open); the file of /F is opened with file_mode, "at" for the second pass.
std::optional<TextStream> open_destination(const JobSettings& settings, const std::string& name,
                                           platform::OpenMode file_mode,
                                           TextStream& standard_output,
                                           platform::OpenedDestinations& destinations) {
    if (!settings.output_to_file) {
        return open_printer(name, platform::OpenMode::write, destinations, standard_output);
    }
    std::optional<TextStream> file = open_work_file(name, file_mode, standard_output, destinations);
    if (file) runtime::set_full_buffering(*file);
    return file;
}

// Copies the rest of a work file; false (reported) when reading it failed.
bool copy_work_file(TextStream& from, std::string_view name, TextStream& to,
                    TextStream& standard_error) {
    std::string piece;
    while (runtime::read_line(from, piece, kPieceLimit)) runtime::write_text(to, piece);
    if (!from.in_error) return true;
    runtime::report_read_error(standard_error, name);
    return false;
}

// Splits "testPRN" into the two work files; false when a file could not be opened, read or
// written (reported).
bool split_job(TextStream& standard_output, TextStream& standard_error,
               platform::OpenedDestinations& destinations) {
    std::optional<TextStream> odd =
        open_work_file(kOddPagesFileName, platform::OpenMode::write, standard_output, destinations);
    if (!odd) return false;
    std::optional<TextStream> even = open_work_file(kEvenPagesFileName, platform::OpenMode::write,
                                                    standard_output, destinations);
    if (!even) return false;
    std::optional<TextStream> job =
        open_work_file(kTestFileName, platform::OpenMode::read, standard_output, destinations);
    if (!job) return false;
    bool good = split_pages(*job, *odd, *even);
    runtime::close_stream(*job);
    if (!good) runtime::report_read_error(standard_error, kTestFileName);
    // A work file that lost pages is a failed print, never a silent one.
    good = close_printer(*odd, kOddPagesFileName, standard_error) == 0 && good;
    good = close_printer(*even, kEvenPagesFileName, standard_error) == 0 && good;
    return good;
}

// Sends the odd pages and ejects the last of them; false when that failed (reported).
bool print_odd_pages(const JobSettings& settings, const std::string& destination,
                     TextStream& standard_output, TextStream& standard_error,
                     platform::OpenedDestinations& destinations) {
    std::optional<TextStream> pages =
        open_work_file(kOddPagesFileName, platform::OpenMode::read, standard_output, destinations);
    if (!pages) return false;
    std::optional<TextStream> printer = open_destination(
        settings, destination, platform::OpenMode::write, standard_output, destinations);
    if (!printer) return false;
    const bool read = copy_work_file(*pages, kOddPagesFileName, *printer, standard_error);
    runtime::write_char(*printer, kFormFeed);
    return close_printer(*printer, destination, standard_error) == 0 && read;
}

void ask_for_reload(TextStream& standard_output, console::Console& console) {
    for (std::string_view prompt : kReloadPrompts) runtime::write_text(standard_output, prompt);
    runtime::flush_stream(standard_output);
    console.read_key();
}

}  // namespace

bool split_pages(TextStream& job, TextStream& odd_pages, TextStream& even_pages) {
    int page = 1;
    // A page after the first is held until the next form feed shows that it is a page and
    // not the job's closing bytes.
    std::string held;
    auto take = [&](std::string_view bytes) {
        if (page == 1) {
            runtime::write_text(odd_pages, bytes);
        } else {
            held.append(bytes);
        }
    };
    std::string piece;
    while (runtime::read_line(job, piece, kPieceLimit)) {
        std::size_t from = 0;
        for (std::size_t feed; (feed = piece.find(kFormFeed, from)) != std::string::npos;
             from = feed + 1) {
            take(std::string_view(piece).substr(from, feed - from));
            if (page > 1) runtime::write_text(page % 2 == 1 ? odd_pages : even_pages, held);
            ++page;
            held.assign(1, kFormFeed);
        }
        take(std::string_view(piece).substr(from));
    }
    return !job.in_error;
}

int run_manual_duplex(const JobSettings& settings, TextStream& standard_output,
                      TextStream& standard_error, console::Console& console,
                      platform::OpenedDestinations& destinations) {
    if (!split_job(standard_output, standard_error, destinations)) return -1;
    const std::string destination = duplex_destination_name(settings);
    if (!print_odd_pages(settings, destination, standard_output, standard_error, destinations)) {
        return -1;
    }

    std::optional<TextStream> pages =
        open_work_file(kEvenPagesFileName, platform::OpenMode::read, standard_output, destinations);
    if (!pages) return -1;
    std::optional<TextStream> printer = open_destination(
        settings, destination, platform::OpenMode::append, standard_output, destinations);
    if (!printer) return -1;
    ask_for_reload(standard_output, console);

    // Each pass is a job of its own to a spooler or a network printer, so the even pages get
    // the set-up again; their opening form feed is dropped so they start on the first sheet.
    runtime::write_text(*printer, setup_sequence(settings));
    runtime::read_char(*pages);
    const bool read = copy_work_file(*pages, kEvenPagesFileName, *printer, standard_error);
    runtime::write_char(*printer, kFormFeed);
    runtime::write_text(*printer, kPrinterReset);
    runtime::write_text(*printer, kPjlEndOfJob);
    const int closed = close_printer(*printer, destination, standard_error);
    return read ? closed : -1;
}

}  // namespace jetlist::printer
