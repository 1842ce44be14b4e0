#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "job/run_io.h"
#include "listing/job_settings.h"
#include "listing/page_geometry.h"
#include "runtime/text_stream.h"

namespace jetlist {

// The file that /F writes the job to, and the work file of manual duplex.
inline constexpr std::string_view kTestFileName = "testPRN";

inline constexpr std::string_view kTestFileFailedMessage =
    "\n\r Could not open \"testPRN\" - may be in use or current directory is read-only\n";
inline constexpr std::string_view kUnreachableMessage =
    "\n\r Could not open \"%s\" - no printer is reachable there\n";
inline constexpr std::string_view kOutputFileFailedMessage =
    "\n\r Could not open \"%s\" - the job cannot be written there\n";
// Under the unreachable message, on standard error: what was tried and the system's reason.
inline constexpr std::string_view kOpenFailureDetail = "\n (%s: %s)\n";
inline constexpr std::string_view kPrintingFailedMessage = "\a\n Printing to %s failed\a\n";
// After a failure of the spooler, whose own message says why: what to do instead.
inline constexpr std::string_view kNoPrinterHint =
    " No printer is set up to take the job, or the spooler refused it.\n"
    " To look at the listing instead:  jetlist --pdf -o listing.pdf FILE\n"
    " To name a printer:  JETLIST_PRN='|lp -d QUEUE', or make a queue the default with"
    " lpoptions -d QUEUE\n";
// Ends the console's row before the spooler may write on it.
inline constexpr std::string_view kSpoolerRowEnd = "\n\r";

// Whether the name hands the job to the system spooler: PRN with its variable unset.
bool goes_to_spooler(const std::string& name, RunIo& io);

// Where the job goes: "testPRN" with /F or /DU, else the /O file, else the chosen port,
// else "PRN".
std::string destination_name(const JobSettings& settings);

// The destination name of a /O file: standard output's name for kStandardOutputFile, else
// the path, with "./" before one that is a printer name so that it names the file.
std::string output_file_destination(const std::string& file);

// Whether the job goes to the run's standard output (/O-), in one pass or in two.
bool job_on_standard_output(const JobSettings& settings);

// How the system spooler takes the job: a PCL job raw, a PDF document converted for the
// printer and, with printer duplex, on both sides, bound as the sheet's orientation asks.
platform::SpoolerJob spooler_job(const JobSettings& settings);

// Tells that a destination could not be opened: the testPRN message for that file, the
// unreachable message for a printer name, the output-file message for any other name on
// standard output; for the last two the target and the system's reason on standard error.
void report_open_failure(const std::string& name, const platform::Failure& why, RunIo& io);

// Opens a printer stream on the destination name, fully buffered. When it cannot be
// opened, it is reported (report_open_failure) and nothing is returned.
std::optional<runtime::TextStream> open_printer(const JobSettings& settings,
                                                const std::string& name, platform::OpenMode mode,
                                                RunIo& io);

// Opens the job's destination.
std::optional<runtime::TextStream> open_output_channel(const JobSettings& settings, RunIo& io);

// The name a message gives a destination: "stdout" for standard output, else the name.
std::string_view shown_destination(std::string_view name);

// Hands over and closes what a job or a work file was written to; a failed write or close
// is reported once on standard error, with the name, unless the run was interrupted.
[[nodiscard]] bool close_output(runtime::TextStream& output, std::string_view name, RunIo& io);

}  // namespace jetlist
