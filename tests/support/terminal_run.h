#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace jetlist::testing {

// Files that take a run's standard output and standard error; an empty path leaves that stream
// on the terminal.
struct StreamFiles {
    std::string standard_output;
    std::string standard_error;
};

// A body for TerminalChild: runs the built jetlist in directory with the given words and
// fixed_environment(directory), its standard streams on the terminal unless files are named.
std::function<int()> binary_on_terminal(const std::string& directory,
                                        const std::vector<std::string>& words,
                                        const StreamFiles& files = {});
// The same with the given environment in place of fixed_environment(directory).
std::function<int()> binary_on_terminal(const std::string& directory,
                                        const std::vector<std::string>& words,
                                        const StreamFiles& files,
                                        const std::map<std::string, std::string>& environment);

}  // namespace jetlist::testing
