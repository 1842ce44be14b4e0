/*
 * Turns the settings into a destination name, opens a stream on it and, at the end, closes it.
 * open_output_channel joins the first two steps: destination_name picks the name and open_printer
 * opens it through RunIo. Failures of opening and closing are told here too, and both paths stay
 * silent when the run was interrupted.
 */
#include "job/output_channel.h"

#include "platform/destination.h"
#include "platform/interruption.h"
#include "runtime/format.h"

namespace jetlist {

namespace {

constexpr std::string_view kPrinterName = "PRN";
constexpr std::string_view kPortPrefix = "LPT";
// Put before a /O file named like a printer, so that the name leads to the file.
constexpr std::string_view kCurrentDirectoryPrefix = "./";
constexpr std::string_view kStandardOutputShown = "stdout";

// The name of a parallel port destination, 1 to 3.
std::string port_name(int32_t port_number) {
    // Port 2 gives "LPT2"; apply_w_word has already refused numbers outside 1 to 3.
    return std::string(kPortPrefix) + std::to_string(port_number);
}

}  // namespace

bool goes_to_spooler(const std::string& name, RunIo& io) {
    // Both tests are needed: printer_target also answers nothing for a name that is no printer
    // name, so an ordinary file would otherwise pass for the spooler.
    return platform::is_printer_name(name) && !io.printer_target(name);
}

void report_open_failure(const std::string& name, const platform::Failure& why, RunIo& io) {
    // This case returns early, so testPRN gets its one fixed message and neither the system's
    // reason nor the hint.
    if (name == kTestFileName) {
        io.standard_output().write(kTestFileFailedMessage);
        return;
    }
    const std::string_view message =
        platform::is_printer_name(name) ? kUnreachableMessage : kOutputFileFailedMessage;
    io.standard_output().write(runtime::format(message, {shown_destination(name)}));
    io.standard_error().write(runtime::format(kOpenFailureDetail, {why.name, why.reason}));
    if (goes_to_spooler(name, io)) io.standard_error().write(kNoPrinterHint);
}

std::string destination_name(const JobSettings& settings) {
    // Tested first, so /F with /W2 still gives testPRN, and manual duplex takes its work file even
    // when /O names a file. /O and /W clear each other's fields in the option parser, so the later
    // of those two wins.
    if (settings.output_to_file || settings.manual_duplex) return std::string(kTestFileName);
    if (settings.output_file) return output_file_destination(*settings.output_file);
    if (settings.port_chosen) return port_name(settings.port_number);
    return std::string(kPrinterName);
}

std::string output_file_destination(const std::string& file) {
    if (file == kStandardOutputFile) return std::string(platform::kStandardOutputName);
    if (platform::is_printer_name(file)) return std::string(kCurrentDirectoryPrefix) + file;
    return file;
}

bool job_on_standard_output(const JobSettings& settings) {
    // An unset output_file compares unequal, giving false. The setting is read rather than
    // destination_name, which would answer testPRN for /O- with manual duplex.
    return settings.output_file == kStandardOutputFile;
}

platform::SpoolerJob spooler_job(const JobSettings& settings) {
    if (settings.page_language == PageLanguage::pcl) return {};
    platform::SpoolerJob job{.raw = false};
    if (settings.printer_duplex) {
        // Sides are set for printer duplex alone; a landscape sheet binds on its short edge, a
        // portrait one on its long edge.
        job.sides = sheet_landscape(settings) ? platform::SpoolerSides::short_edge
                                              : platform::SpoolerSides::long_edge;
    }
    return job;
}

std::optional<runtime::TextStream> open_printer(const JobSettings& settings,
                                                const std::string& name, platform::OpenMode mode,
                                                RunIo& io) {
    // Must come before the open, because the spooler settings apply to later opens.
    io.set_spooler_job(spooler_job(settings));
    OpenedStream printer = io.open(name, mode);
    if (!printer) {
        // An open that an interruption cut short is a cancelled job: the run says so itself.
        if (platform::interrupted_signal() == 0) report_open_failure(name, printer.error(), io);
        return std::nullopt;
    }
    // With full buffering, text may still be waiting when the job ends, so a failed write may
    // first show in close_output.
    printer->set_buffering(runtime::Buffering::full);
    return std::move(*printer);
}

std::optional<runtime::TextStream> open_output_channel(const JobSettings& settings, RunIo& io) {
    return open_printer(settings, destination_name(settings), platform::OpenMode::write, io);
}

std::string_view shown_destination(std::string_view name) {
    return name == platform::kStandardOutputName ? kStandardOutputShown : name;
}

bool close_output(runtime::TextStream& output, std::string_view name, RunIo& io) {
    // Callers must check the answer: an interrupted close also returns false, but without a
    // message.
    if (output.close()) return true;
    // A close that an interruption cut short is a cancelled job: the run says so itself.
    if (platform::interrupted_signal() != 0) return false;
    io.standard_error().write(runtime::format(kPrintingFailedMessage, {shown_destination(name)}));
    if (goes_to_spooler(std::string(name), io)) io.standard_error().write(kNoPrinterHint);
    return false;
}

}  // namespace jetlist
