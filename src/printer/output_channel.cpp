#include "printer/output_channel.h"

#include "platform/interruption.h"
#include "runtime/format.h"

namespace jetlist::printer {

namespace {

constexpr std::string_view kPrinterName = "PRN";
constexpr std::string_view kPortPrefix = "LPT";

// The name of a parallel port destination, 1 to 3.
std::string port_name(int32_t port_number) {
    return std::string(kPortPrefix) + std::to_string(port_number);
}

}  // namespace

std::string destination_name(const JobSettings& settings) {
    if (settings.output_to_file || settings.manual_duplex) return std::string(kTestFileName);
    if (settings.port_chosen) return port_name(settings.port_number);
    return std::string(kPrinterName);
}

std::optional<runtime::TextStream> open_printer(const std::string& name, platform::OpenMode mode,
                                                RunIo& io) {
    OpenedStream printer = io.open(name, mode);
    if (!printer) {
        if (name == kTestFileName) {
            io.standard_output().write(kTestFileFailedMessage);
        } else {
            io.standard_output().write(runtime::format(kUnreachableMessage, {name}));
            const platform::OpenFailure& why = printer.error();
            io.standard_error().write(
                runtime::format(kOpenFailureDetail, {why.target, why.reason}));
        }
        return std::nullopt;
    }
    printer->set_buffering(runtime::Buffering::full);
    return std::move(*printer);
}

std::optional<runtime::TextStream> open_output_channel(const JobSettings& settings, RunIo& io) {
    return open_printer(destination_name(settings), platform::OpenMode::write, io);
}

bool close_output(runtime::TextStream& output, std::string_view name, RunIo& io) {
    if (output.close()) return true;
    // A close that an interruption cut short is a cancelled job: the run says so itself.
    if (platform::interrupted_signal() != 0) return false;
    io.standard_error().write(runtime::format(kPrintingFailedMessage, {name}));
    return false;
}

}  // namespace jetlist::printer
