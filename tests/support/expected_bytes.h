#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "listing/job_settings.h"

namespace jetlist::testing {

// What the end-to-end runs' fixed clock shows in the page headers.
inline constexpr std::string_view kFixedStamp = "Mon Jan 05 09:07:03 1998";

// The set-up of a run with no options: portrait, 16.5 characters per inch.
inline constexpr std::string_view kPortraitSetup = "\x1b&l0O\x1b(s16.5H";
// The reset that ends every job.
inline constexpr std::string_view kPrinterReset =
    "\x1b"
    "E";
// What ends the even pass of manual duplex after the reset.
inline constexpr std::string_view kPjlEndOfJob = "\x1b%-12345X@PJL EOJ\n";
// The three prompts between the odd and the even pages, as the program writes them.
inline constexpr std::string_view kReloadPrompts =
    "\n\r\a Wait for odd pages to print and "
    "\n\r\a reload paper to print even pages"
    "\n\r\a press a key when paper is reloaded";
// The console's geometry report for the default settings.
inline constexpr std::string_view kDefaultGeometryReport =
    " source characters per line 115, source lines per page 57 ";
// The escapes that frame an emphasised stretch of a PCL job (strings, since tests join them).
inline const std::string kBold = "\x1b(s3B";
inline const std::string kMedium = "\x1b(s0B";
inline const std::string kItalic = "\x1b(s1S";
inline const std::string kUpright = "\x1b(s0S";
inline const std::string kUnderline = "\x1b&d0D";
inline const std::string kNoUnderline = "\x1b&d@";
// The exit status -1 as the system reports it.
inline constexpr int kFailureStatus = 255;

// Text as a file or printer receives it: every LF preceded by CR.
std::string crlf(std::string_view text);

// The plain page header, two printed lines.
std::string header(std::string_view path, int page, std::string_view stamp = kFixedStamp);

// A printed line: the numbered prefix and the text.
std::string numbered(int line, std::string_view text);

// The usage screen as standard output receives it from the built program: the texts before
// the pause, and the texts after it.
std::string usage_before_pause();
std::string usage_after_pause();

// The default settings with the option words applied; each must be taken.
JobSettings settings_with(const std::vector<std::string_view>& words);

}  // namespace jetlist::testing
