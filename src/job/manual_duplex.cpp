#include "job/manual_duplex.h"

#include <optional>
#include <string>

#include "job/output_channel.h"
#include "listing/page_writer.h"
#include "pcl/duplex_passes.h"
#include "pcl/page_split.h"
#include "platform/interruption.h"
#include "runtime/format.h"
#include "runtime/read_error.h"
#include "runtime/stream_copy.h"

namespace jetlist {

namespace {

using runtime::TextStream;

std::optional<TextStream> open_work_file(std::string_view name, platform::OpenMode mode,
                                         RunIo& io) {
    OpenedStream stream = io.open(std::string(name), mode);
    if (stream) return std::move(*stream);
    io.standard_output().write(runtime::format(kWorkFileMissingMessage, {name}));
    return std::nullopt;
}

bool interrupted() {
    return platform::interrupted_signal() != 0;
}

// Ends a pass: an interrupted one is cancelled, so that no cut job is printed.
bool finish_pass(TextStream& printer, const std::string& destination, RunIo& io) {
    if (interrupted()) {
        printer.abort();
        return false;
    }
    return close_output(printer, destination, io);
}

// A printer name is always opened "wt" (the destination layer appends to a file behind it on
// a later open); the file of /F or /O (or standard output) is opened with file_mode, "at"
// for the second pass.
std::optional<TextStream> open_destination(const JobSettings& settings, const std::string& name,
                                           platform::OpenMode file_mode, RunIo& io) {
    if (!settings.output_to_file) {
        const bool file = settings.output_file.has_value();
        return open_printer(settings, name, file ? file_mode : platform::OpenMode::write, io);
    }
    std::optional<TextStream> file = open_work_file(name, file_mode, io);
    if (file) file->set_buffering(runtime::Buffering::full);
    return file;
}

// A PDF page file goes to the printer byte for byte: its sheets are a document already.
bool send_document(TextStream& pages, TextStream& printer) {
    pages.set_binary();
    printer.set_binary();
    return runtime::copy_stream(pages, printer);
}

bool is_pdf(const JobSettings& settings) {
    return settings.page_language == PageLanguage::pdf;
}

// Whether a page file was read whole; reported when it was not.
bool read_whole(bool read, std::string_view name, RunIo& io) {
    if (!read) runtime::report_read_error(io.standard_error(), name);
    return read;
}

// Splits "testPRN" into the two work files; false when a file could not be opened, read or
// written (reported).
bool split_job(RunIo& io) {
    std::optional<TextStream> odd =
        open_work_file(kOddPagesFileName, platform::OpenMode::write, io);
    if (!odd) return false;
    std::optional<TextStream> even =
        open_work_file(kEvenPagesFileName, platform::OpenMode::write, io);
    if (!even) return false;
    std::optional<TextStream> job = open_work_file(kTestFileName, platform::OpenMode::read, io);
    if (!job) return false;
    const bool read = printer::split_pages(*job, *odd, *even).has_value();
    if (!read) runtime::report_read_error(io.standard_error(), kTestFileName);
    // A work file that lost pages is a failed print, never a silent one.
    const bool odd_closed = close_output(*odd, kOddPagesFileName, io);
    const bool even_closed = close_output(*even, kEvenPagesFileName, io);
    return read && odd_closed && even_closed;
}

// Whether the destination is one of the page files: the pass that reads it would empty it.
bool is_work_file(const std::string& destination, RunIo& io) {
    const std::optional<platform::FileIdentity> identity = io.file_identity(destination);
    return identity && (identity == io.file_identity(std::string(kOddPagesFileName)) ||
                        identity == io.file_identity(std::string(kEvenPagesFileName)));
}

// Sends the odd pages and ejects the last of them; false when that failed (reported).
bool print_odd_pages(const JobSettings& settings, const std::string& destination, RunIo& io) {
    std::optional<TextStream> pages =
        open_work_file(kOddPagesFileName, platform::OpenMode::read, io);
    if (!pages) return false;
    std::optional<TextStream> printer =
        open_destination(settings, destination, platform::OpenMode::write, io);
    if (!printer) return false;
    const bool read =
        read_whole(is_pdf(settings) ? send_document(*pages, *printer)
                                    : printer::write_odd_pass(*pages, *printer).has_value(),
                   kOddPagesFileName, io);
    return finish_pass(*printer, destination, io) && read;
}

void ask_for_reload(RunIo& io) {
    for (std::string_view prompt : kReloadPrompts) io.standard_output().write(prompt);
    // The prompts must be out before the wait; a failure stays on the stream.
    static_cast<void>(io.standard_output().flush());
    io.console().read_key();
}

// Sends the even pages after the reload; false when that failed (reported).
bool print_even_pages(const JobSettings& settings, const printer::PageGeometry& geometry,
                      const std::string& destination, RunIo& io) {
    std::optional<TextStream> pages =
        open_work_file(kEvenPagesFileName, platform::OpenMode::read, io);
    if (!pages) return false;
    ask_for_reload(io);
    if (interrupted()) return false;
    std::optional<TextStream> printer =
        open_destination(settings, destination, platform::OpenMode::append, io);
    if (!printer) return false;
    const bool read =
        read_whole(is_pdf(settings)
                       ? send_document(*pages, *printer)
                       : printer::write_even_pass(*pages, *printer, settings, geometry).has_value(),
                   kEvenPagesFileName, io);
    return finish_pass(*printer, destination, io) && read;
}

}  // namespace

std::string duplex_destination_name(const JobSettings& settings) {
    if (settings.output_to_file) return std::string(kDuplexFileName);
    // The same printer that a job without manual duplex would go to.
    JobSettings direct = settings;
    direct.manual_duplex = false;
    return destination_name(direct);
}

std::optional<runtime::TextStream> open_page_file(std::string_view name, RunIo& io) {
    std::optional<TextStream> file = open_work_file(name, platform::OpenMode::write, io);
    if (file) file->set_buffering(runtime::Buffering::full);
    return file;
}

bool run_manual_duplex(const JobSettings& settings, const printer::PageGeometry& geometry,
                       RunIo& io) {
    // A PDF job's sheets were written to the page files as two documents.
    const bool split = settings.page_language == PageLanguage::pcl;
    if ((split && !split_job(io)) || interrupted()) return false;
    const std::string destination = duplex_destination_name(settings);
    if (is_work_file(destination, io)) {
        io.standard_error().write(runtime::format(kWorkFileDestinationMessage, {destination}));
        return false;
    }
    return print_odd_pages(settings, destination, io) &&
           print_even_pages(settings, geometry, destination, io);
}

}  // namespace jetlist
