/*
 * Turns job settings into what a printer receives: picks the destination name, opens it, and
 * frames the pages with PCL escapes before and after. open_output_channel chains naming, opening
 * and set-up; a caller with a name of its own can use open_printer and begin_job separately. Once
 * the pages are written, end_job must come before close_output, because the closing escapes still
 * need an open stream. The functions here keep no state of their own; the spooler options are
 * handed to RunIo just before the open.
 */
#include "printer/output_channel.h"

#include "platform/destination.h"
#include "platform/interruption.h"
#include "printer/sheet_layout.h"
#include "runtime/format.h"

namespace jetlist::printer {

namespace {

constexpr std::string_view kPrinterName = "PRN";
constexpr std::string_view kPortPrefix = "LPT";
// Put before a /O file named like a printer, so that the name leads to the file.
constexpr std::string_view kCurrentDirectoryPrefix = "./";
constexpr std::string_view kStandardOutputShown = "stdout";

// Two literals, because a hex escape takes in every hex digit that follows: written as one, the E
// would become part of the number. The other sequences go on with a character that is no hex
// digit.
constexpr std::string_view kPrinterReset =
    "\x1b"
    "E";
constexpr std::string_view kSimplex = "\x1b&l0S";
constexpr std::string_view kPjlEndOfJob = "\x1b%-12345X@PJL EOJ\n";

// The set-up escapes, in the order they are sent; ESC stands first in each.
constexpr std::string_view kPortrait = "\x1b&l0O";
constexpr std::string_view kLandscape = "\x1b&l1O";
constexpr std::string_view kLines12PerInch = "\x1b&l12D";
constexpr std::string_view kLines8PerInch = "\x1b&l8D";
constexpr std::string_view kPitch10 = "\x1b(s10H";
constexpr std::string_view kPitch12 = "\x1b(s12H";
constexpr std::string_view kPitch16_5 = "\x1b(s16.5H";
constexpr std::string_view kPitch20 = "\x1b(s20H";
constexpr std::string_view kHeight6Points = "\x1b(s6V";
constexpr std::string_view kProportional = "\x1b(s1P";
constexpr std::string_view kLetterQuality = "\x1b(s2Q";
constexpr std::string_view kDraftQuality = "\x1b(s1Q";
constexpr std::string_view kItalic = "\x1b(s1S";
constexpr std::string_view kBold = "\x1b(s3B";
constexpr std::string_view kColorPalette = "\x1b*r-4U";
constexpr std::string_view kColorForeground = "\x1b*v14S";
constexpr std::string_view kPaperLegal = "\x1b&l3A";
constexpr std::string_view kPaperA4 = "\x1b&l26A";
constexpr std::string_view kDuplexShortEdge = "\x1b&l2S";
constexpr std::string_view kDuplexLongEdge = "\x1b&l1S";

// The name of a parallel port destination, 1 to 3.
std::string port_name(int32_t port_number) {
    return std::string(kPortPrefix) + std::to_string(port_number);
}

// Standard output for the testPRN message, and for the others the target and the reason
// on standard error as well.
void report_open_failure(const std::string& name, const platform::OpenFailure& why, RunIo& io) {
    // This message already contains the file name and takes no arguments, and the return keeps the
    // target and reason off standard error. An output file that happens to be called testPRN is
    // reported this way too.
    if (name == kTestFileName) {
        io.standard_output().write(kTestFileFailedMessage);
        return;
    }
    const std::string_view message =
        platform::is_printer_name(name) ? kUnreachableMessage : kOutputFileFailedMessage;
    io.standard_output().write(runtime::format(message, {name}));
    io.standard_error().write(runtime::format(kOpenFailureDetail, {why.target, why.reason}));
}

// Line spacing, pitch, font height and spacing: the escapes that the pitch and /S ask for.
std::string pitch_sequence(const JobSettings& settings) {
    const bool pitch_20 = settings.pitch == Pitch::cpi_20;
    std::string out;
    // With lpi_8 the 20 pitch gets 12 lines per inch, so a line is 72 / 12 = 6 points high; the 6
    // point font height added below fits exactly that.
    if (settings.lpi_8) out += pitch_20 ? kLines12PerInch : kLines8PerInch;
    switch (settings.pitch) {
        case Pitch::cpi_10:
            out += kPitch10;
            break;
        case Pitch::cpi_12:
            out += kPitch12;
            break;
        // Both pitches are sent and the later one stays in force, so the order matters.
        case Pitch::cpi_12_then_16_5:
            out += kPitch12;
            out += kPitch16_5;
            break;
        case Pitch::cpi_16_5:
            out += kPitch16_5;
            break;
        case Pitch::cpi_20:
            out += kPitch20;
            if (settings.lpi_8) out += kHeight6Points;
            break;
        case Pitch::proportional:
            out += kProportional;
            out += settings.print_quality == PrintQuality::letter ? kLetterQuality : kDraftQuality;
            break;
        // No pitch is sent, but with lpi_8 the line spacing above still is.
        case Pitch::test_layout:
            break;
    }
    return out;
}

}  // namespace

std::string setup_sequence(const JobSettings& settings, const PageGeometry& geometry) {
    const bool landscape = sheet_landscape(settings);
    std::string out;
    // The reset has to come first: it puts the printer back to its defaults and would undo any
    // escape sent before it.
    if (settings.reset_printer) out += kPrinterReset;
    out += landscape ? kLandscape : kPortrait;
    out += settings.symbol_set_escape;
    out += pitch_sequence(settings);
    if (settings.italic) out += kItalic;
    if (settings.bold) out += kBold;
    if (settings.color_cartridge) {
        out += kColorPalette;
        out += kColorForeground;
    }
    if (settings.paper == Paper::legal) out += kPaperLegal;
    if (settings.paper == Paper::a4) out += kPaperA4;
    // The binding edge is the left side of the text in both cases: the long edge of an upright
    // sheet, the short edge of a landscape one.
    if (settings.printer_duplex) out += landscape ? kDuplexShortEdge : kDuplexLongEdge;
    out += sheet_setup(settings, geometry);
    return out;
}

std::string destination_name(const JobSettings& settings) {
    // The order of these tests is the precedence: the work file wins over a named output file,
    // which wins over a port. Port 2 without either file gives "LPT2".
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
    // With no output file set, the empty optional compares unequal and the result is false.
    return settings.output_file == kStandardOutputFile;
}

platform::SpoolerJob spooler_job(const JobSettings& settings) {
    // A PCL job carries its duplex choice as an escape in its own data, so the default options do.
    // For another page language the sides are passed to the spooler.
    if (settings.page_language == PageLanguage::pcl) return {};
    platform::SpoolerJob job{.raw = false};
    if (settings.printer_duplex) {
        job.sides = sheet_landscape(settings) ? platform::SpoolerSides::short_edge
                                              : platform::SpoolerSides::long_edge;
    }
    return job;
}

std::optional<runtime::TextStream> open_printer(const JobSettings& settings,
                                                const std::string& name, platform::OpenMode mode,
                                                RunIo& io) {
    // Set before the open, so that the destination is opened with this job's options in place.
    io.set_spooler_job(spooler_job(settings));
    OpenedStream printer = io.open(name, mode);
    if (!printer) {
        report_open_failure(name, printer.error(), io);
        return std::nullopt;
    }
    printer->set_buffering(runtime::Buffering::full);
    // The move hands the stream itself to the caller, who then owns it and has to close it.
    return std::move(*printer);
}

std::optional<runtime::TextStream> open_output_channel(const JobSettings& settings,
                                                       const PageGeometry& geometry, RunIo& io) {
    std::optional<runtime::TextStream> printer =
        open_printer(settings, destination_name(settings), platform::OpenMode::write, io);
    // On failure open_printer has already reported the reason, so the empty result is passed on
    // without a second message.
    if (printer) begin_job(*printer, settings, geometry);
    return printer;
}

void begin_job(runtime::TextStream& printer, const JobSettings& settings,
               const PageGeometry& geometry) {
    printer.write(setup_sequence(settings, geometry));
}

void end_job(runtime::TextStream& printer, const JobSettings& settings, JobEnd end) {
    printer.write(kPrinterReset);
    // The universal exit leaves PCL, so the reset must already have been sent. This branch is
    // taken even with printer_duplex on, and then no simplex escape follows.
    if (end == JobEnd::even_pages) {
        printer.write(kPjlEndOfJob);
    } else if (settings.printer_duplex) {
        printer.write(kSimplex);
    }
}

// The result views either a constant or the caller's own characters, so it must not outlive the
// name passed in.
std::string_view shown_destination(std::string_view name) {
    return name == platform::kStandardOutputName ? kStandardOutputShown : name;
}

bool close_output(runtime::TextStream& output, std::string_view name, RunIo& io) {
    if (output.close()) return true;
    // A close that an interruption cut short is a cancelled job: the run says so itself.
    if (platform::interrupted_signal() != 0) return false;
    io.standard_error().write(runtime::format(kPrintingFailedMessage, {shown_destination(name)}));
    return false;
}

}  // namespace jetlist::printer
