#include "printer/output_channel.h"

#include "runtime/format.h"

namespace jetlist::printer {

namespace {

constexpr std::string_view kPrinterName = "PRN";
constexpr std::string_view kPortPrefix = "LPT";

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

}  // namespace

std::string setup_sequence(const JobSettings& s) {
    std::string out;
    if (s.reset_printer) out += kPrinterReset;
    if (s.portrait) out += kPortrait;
    if (s.landscape) out += kLandscape;
    out += s.symbol_set_escape;
    if (s.lpi_8) out += s.pitch_20 ? kLines12PerInch : kLines8PerInch;
    if (s.pitch_10) out += kPitch10;
    if (s.pitch_12) out += kPitch12;
    if (s.pitch_16_5) out += kPitch16_5;
    if (s.pitch_20) out += kPitch20;
    if (s.pitch_20 && s.lpi_8) out += kHeight6Points;
    if (s.proportional) {
        out += kProportional;
        out += s.letter_quality ? kLetterQuality : kDraftQuality;
    }
    if (s.italic) out += kItalic;
    if (s.bold) out += kBold;
    if (s.color_cartridge) {
        out += kColorPalette;
        out += kColorForeground;
    }
    if (s.paper_legal) out += kPaperLegal;
    if (s.paper_a4) out += kPaperA4;
    if (s.printer_duplex) out += s.landscape ? kDuplexShortEdge : kDuplexLongEdge;
    return out;
}

std::string destination_name(const JobSettings& settings) {
    if (settings.output_to_file || settings.manual_duplex) return std::string(kTestFileName);
    if (settings.port_chosen) return port_name(settings.port_number);
    return std::string(kPrinterName);
}

std::optional<runtime::TextStream> open_printer(const std::string& name, platform::OpenMode mode,
                                                platform::OpenedDestinations& destinations,
                                                runtime::TextStream& standard_output) {
    std::optional<runtime::TextStream> printer = runtime::open_stream(name, mode, destinations);
    if (!printer) {
        runtime::write_text(standard_output, name == kTestFileName
                                                 ? std::string(kTestFileFailedMessage)
                                                 : runtime::format(kUnreachableMessage, {name}));
        return std::nullopt;
    }
    runtime::set_full_buffering(*printer);
    return printer;
}

std::optional<runtime::TextStream> open_output_channel(const JobSettings& settings,
                                                       platform::OpenedDestinations& destinations,
                                                       runtime::TextStream& standard_output) {
    std::optional<runtime::TextStream> printer = open_printer(
        destination_name(settings), platform::OpenMode::write, destinations, standard_output);
    if (printer) runtime::write_text(*printer, setup_sequence(settings));
    return printer;
}

int close_printer(runtime::TextStream& printer, std::string_view name,
                  runtime::TextStream& standard_error) {
    if (runtime::close_stream(printer) == 0) return 0;
    runtime::write_text(standard_error, runtime::format(kPrintingFailedMessage, {name}));
    return -1;
}

}  // namespace jetlist::printer
