#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "printer/job_settings.h"

namespace jetlist::testing {

// What the end-to-end runs' fixed clock shows in the page headers.
inline constexpr std::string_view kFixedStamp = "Mon Jan 05 09:07:03 1998";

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
