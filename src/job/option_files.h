#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "printer/run_io.h"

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

// Hands every option line, with its place, of "options.djp", then "charset.djp" (each looked for in
// the current directory first, then in the program's directory) to apply, in file order; stops at
// the first line apply answers false for. An option line begins with "/"; it is handed over with
// its line end when it has one, and cut to its first 511 bytes when it is longer. False when a file
// could not be read to its end (reported on standard error; its later lines are lost).
[[nodiscard]] bool load_option_files(const std::string& program_path, printer::RunIo& io,
                                     const ApplyOptionLine& apply);

}  // namespace jetlist
