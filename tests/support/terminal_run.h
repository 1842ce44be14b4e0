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

// A body for TerminalChild that runs the built jetlist as a shell runs a foreground job: in a
// process group of its own that is the terminal's foreground, under a parent in the same
// session that waits for it, so that job control stops and continues it as it would under a
// shell. The body's result is the run's exit status, or 128 + the signal that ended it.
std::function<int()> binary_as_job(const std::string& directory,
                                   const std::vector<std::string>& words,
                                   const std::map<std::string, std::string>& environment);

}  // namespace jetlist::testing
