#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "job/settings.h"
#include "platform/destination.h"
#include "runtime/text_stream.h"

namespace jetlist::printer {

// The file that /F writes the job to, and the work file of manual duplex.
inline constexpr std::string_view kTestFileName = "testPRN";

// The job ends with a printer reset; after printer duplex, back to one-sided printing.
inline constexpr std::string_view kPrinterReset =
    "\x1b"
    "E";
inline constexpr std::string_view kSimplex = "\x1b&l0S";

inline constexpr std::string_view kTestFileFailedMessage =
    "\n\r Could not open \"testPRN\" - may be in use or current directory is read-only\n";
inline constexpr std::string_view kUnreachableMessage =
    "\n\r Could not open \"%s\" - no printer is reachable there\n";
inline constexpr std::string_view kPrintingFailedMessage = "\a\n Printing to %s failed\a\n";

// The PCL set-up sequence that the settings ask for; it holds no line end.
std::string setup_sequence(const JobSettings& settings);

// Where the job goes: "testPRN" with /F or /DU, else the chosen port, else "PRN".
std::string destination_name(const JobSettings& settings);

// Opens a printer stream on the name, fully buffered. When it cannot be opened, standard
// output is told (the testPRN message for that file, the unreachable message for any other
// name) and nothing is returned.
std::optional<runtime::TextStream> open_printer(const std::string& name, platform::OpenMode mode,
                                                platform::OpenedDestinations& destinations,
                                                runtime::TextStream& standard_output);

// Opens the job's destination and sends the set-up sequence.
std::optional<runtime::TextStream> open_output_channel(const JobSettings& settings,
                                                       platform::OpenedDestinations& destinations,
                                                       runtime::TextStream& standard_output);

// Flushes and closes a printer stream; a failed write or close is reported once on standard
// error. 0, or -1 on failure.
int close_printer(runtime::TextStream& printer, std::string_view name,
                  runtime::TextStream& standard_error);

}  // namespace jetlist::printer
