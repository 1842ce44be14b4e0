#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "job/run_io.h"

namespace jetlist {

// Where an option line stands: the file as it was opened, and the line's number from 1.
struct OptionLinePlace {
    std::string_view path;
    int number = 0;
};

using ApplyOptionLine = std::function<bool(std::string_view line, const OptionLinePlace& place)>;

// The standing option files, read in this order: a later line wins over an earlier one.
inline constexpr std::string_view kOptionsFileName = "options.djp";
inline constexpr std::string_view kCharsetFileName = "charset.djp";

// How reading the option files ended.
enum class OptionFilesRead {
    whole,        // every line that was there was handed over (or apply stopped them)
    read_failed,  // a file's reading failed part way (reported; its later lines are lost)
    not_opened,   // a file is there but could not be opened (reported; no later file is read)
};

// Hands every option line, with its place, of "options.djp", then "charset.djp" (each looked for in
// the current directory first, then in the program's directory) to apply, in file order; stops at
// the first line apply answers false for. An option line begins with "/", or with "--" and a
// letter (a long option: "--pdf", "--output=job.pdf"); it is handed over with its line end when it
// has one, and cut to its first 511 bytes when it is longer. A file that is not there is left
// out; one that is there (a directory, a loop of links, a file without read permission) but
// cannot be opened is reported on standard error with the system's reason.
[[nodiscard]] OptionFilesRead load_option_files(const std::string& program_path, RunIo& io,
                                                const ApplyOptionLine& apply);

}  // namespace jetlist
