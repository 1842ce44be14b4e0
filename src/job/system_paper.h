#pragma once

#include <optional>
#include <string_view>

#include "job/run_io.h"
#include "listing/job_settings.h"

namespace jetlist {

// Where the system names its paper, as libpaper reads it: the variable first, then the file.
inline constexpr std::string_view kPaperSizeVariable = "PAPERSIZE";
inline constexpr std::string_view kPaperConfigPath = "/etc/papersize";

// The paper a name stands for: a4, legal or letter in any letter case; Letter for any other.
Paper paper_for_name(std::string_view name);

// The paper name a papersize file holds: the first word of its first line that is neither
// blank nor a comment; nothing when there is none.
std::optional<std::string_view> paper_config_name(std::string_view text);

// The system's paper: PAPERSIZE, else the papersize file, else Letter.
Paper system_paper(RunIo& io);

}  // namespace jetlist
