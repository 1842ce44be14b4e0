#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "job/run_io.h"
#include "listing/job_settings.h"
#include "listing/page_geometry.h"
#include "runtime/text_stream.h"

namespace jetlist {

// The work files of manual duplex, in the current directory; they stay after the run.
inline constexpr std::string_view kOddPagesFileName = "oddPRN";
inline constexpr std::string_view kEvenPagesFileName = "evenPRN";
// The destination of both passes when the job goes to a file (/F).
inline constexpr std::string_view kDuplexFileName = "testPRN2";

inline constexpr std::string_view kWorkFileMissingMessage = "\n\r %s was not found ! ";
// On standard error when the destination of both passes is "oddPRN" or "evenPRN" itself.
inline constexpr std::string_view kWorkFileDestinationMessage =
    "\a\n %s is a work file of manual duplex, not a destination\a\n";
inline constexpr std::string_view kReloadPrompts[] = {
    "\n\r\a Wait for odd pages to print and ",
    "\n\r\a reload paper to print even pages",
    "\n\r\a press a key when paper is reloaded",
};

// Where both passes go: "testPRN2" with /F, else where a job without manual duplex would go
// (the /O file or standard output, or a printer).
std::string duplex_destination_name(const JobSettings& settings);

// Opens a page file for writing, fully buffered; a failure is reported on standard output.
std::optional<runtime::TextStream> open_page_file(std::string_view name, RunIo& io);

// Prints the job in "testPRN" on both sides of the paper: splits it into "oddPRN" and
// "evenPRN", sends the odd pages and ejects the last of them, asks the user to reload the
// printed sheets, waits for a key, then begins the job again and sends the even pages and
// the end of the job; the even pass opens its destination only after the key, so that no
// printer connection waits idle through the reload. A PDF job's odd and even sheets are in
// the page files already, as two documents, which go to the printer as they are. False when a work
// file or the destination could not be opened, read or written, or the destination is a page file
// itself (each reported where it happens), and when the run was interrupted (a pass under
// way is cancelled; the caller reports it).
[[nodiscard]] bool run_manual_duplex(const JobSettings& settings,
                                     const printer::PageGeometry& geometry, RunIo& io);

}  // namespace jetlist
