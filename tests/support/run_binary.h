#pragma once

#include <map>
#include <string>
#include <vector>

namespace jetlist::testing {

struct BinaryResult {
    int status = -1;  // the exit status as the system reports it (-1 arrives as 255)
    std::string standard_output;
    std::string standard_error;
};

// The environment every end-to-end run starts from: a fixed clock and time zone, and PRN
// pointed at the file "prn.out" in the run's directory.
std::map<std::string, std::string> fixed_environment(const std::string& directory);

// Runs the built jetlist in directory with the given words and environment (nothing else
// of the test's environment is passed on), no standard input and no controlling terminal.
BinaryResult run_binary(const std::string& directory, const std::vector<std::string>& words,
                        const std::map<std::string, std::string>& environment);

// The same with another copy of the program.
BinaryResult run_program_copy(const std::string& program, const std::string& directory,
                              const std::vector<std::string>& words,
                              const std::map<std::string, std::string>& environment);

// The same with fixed_environment(directory).
BinaryResult run_binary(const std::string& directory, const std::vector<std::string>& words);

// The path of the built jetlist.
std::string binary_path();

}  // namespace jetlist::testing
