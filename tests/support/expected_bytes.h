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

// The same with the file's page count beside the page number (/TOTAL).
std::string counted_header(std::string_view path, int page, int total);

// A file of that many lines, "line 1" to "line N", each ended.
std::string counted_lines(int count);

// A printed line: the numbered prefix and the text.
std::string numbered(int line, std::string_view text);

// A file's lines "line <n>" from first to last, each with its line end, and the same lines
// as a listing prints them, each behind its numbered prefix.
std::string source_lines(int first, int last);
std::string printed_lines(int first, int last);

// Four UTF-8 lines, Czech, Portuguese, Polish and other scripts:
// Příliš žluťoučký kůň úpěl ďábelské ódy. / Não há ações à mão; põe-se às três. /
// Zażółć gęślą jaźń; Łódź / Привет “мир” λόγος 5 € 中文 שלום
inline constexpr std::string_view kAccentedSample =
    "P\xc5\x99\xc3\xadli\xc5\xa1 \xc5\xbelu\xc5\xa5ou\xc4\x8dk\xc3\xbd "
    "k\xc5\xaf\xc5\x88 \xc3\xbap\xc4\x9bl \xc4\x8f\xc3\xa1"
    "belsk\xc3\xa9 "
    "\xc3\xb3"
    "dy.\n"
    "N\xc3\xa3o h\xc3\xa1 a\xc3\xa7\xc3\xb5"
    "es \xc3\xa0 m\xc3\xa3o; p\xc3\xb5"
    "e-se \xc3\xa0s tr\xc3\xaas.\n"
    "Za\xc5\xbc\xc3\xb3\xc5\x82\xc4\x87 g\xc4\x99\xc5\x9bl\xc4\x85 "
    "ja\xc5\xba\xc5\x84; \xc5\x81\xc3\xb3"
    "d\xc5\xba\n"
    "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82 \xe2\x80\x9c\xd0\xbc\xd0\xb8"
    "\xd1\x80\xe2\x80\x9d \xce\xbb\xcf\x8c\xce\xb3\xce\xbf\xcf\x82 5 \xe2\x82\xac "
    "\xe4\xb8\xad\xe6\x96\x87 \xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d\n";

// Its numbered lines as they print in Latin 1: a letter the set lacks without its accents,
// what has no letter form as "?".
std::string accented_sample_in_latin1();

// The usage screen as standard output receives it from the built program: the texts before
// the pause, and the texts after it.
std::string usage_before_pause();
std::string usage_after_pause();

// The default settings with the option words applied; each must be taken.
JobSettings settings_with(const std::vector<std::string_view>& words);

}  // namespace jetlist::testing
