#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "printer/job_settings.h"
#include "printer/page_geometry.h"
#include "printer/run_io.h"
#include "runtime/text_stream.h"

namespace jetlist::printer {

// The file that /F writes the job to, and the work file of manual duplex.
inline constexpr std::string_view kTestFileName = "testPRN";

inline constexpr std::string_view kTestFileFailedMessage =
    "\n\r Could not open \"testPRN\" - may be in use or current directory is read-only\n";
inline constexpr std::string_view kUnreachableMessage =
    "\n\r Could not open \"%s\" - no printer is reachable there\n";
// Under the unreachable message, on standard error: what was tried and the system's reason.
inline constexpr std::string_view kOpenFailureDetail = "\n (%s: %s)\n";
inline constexpr std::string_view kPrintingFailedMessage = "\a\n Printing to %s failed\a\n";

// Where the job goes: "testPRN" with /F or /DU, else the chosen port, else "PRN".
std::string destination_name(const JobSettings& settings);

// Opens a printer stream on the name, fully buffered. When it cannot be opened, standard
// output is told (the testPRN message for that file, the unreachable message for any other
// name, with the target and the reason on standard error) and nothing is returned.
std::optional<runtime::TextStream> open_printer(const std::string& name, platform::OpenMode mode,
                                                RunIo& io);

// Opens the job's destination.
std::optional<runtime::TextStream> open_output_channel(const JobSettings& settings, RunIo& io);

// Hands over and closes what a job or a work file was written to; a failed write or close
// is reported once on standard error, with the name, unless the run was interrupted.
[[nodiscard]] bool close_output(runtime::TextStream& output, std::string_view name, RunIo& io);

}  // namespace jetlist::printer
