#include "support/terminal_run.h"

#include <fcntl.h>
#include <unistd.h>

#include <memory>

#include "support/run_binary.h"

namespace jetlist::testing {

namespace {

// Points fd at the file; an empty path keeps fd where it is.
bool redirect(int fd, const std::string& path) {
    if (path.empty()) return true;
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (file < 0) return false;
    const bool moved = ::dup2(file, fd) == fd;
    ::close(file);
    return moved;
}

}  // namespace

std::function<int()> binary_on_terminal(const std::string& directory,
                                        const std::vector<std::string>& words,
                                        const StreamFiles& files) {
    return binary_on_terminal(directory, words, files, fixed_environment(directory));
}

std::function<int()> binary_on_terminal(const std::string& directory,
                                        const std::vector<std::string>& words,
                                        const StreamFiles& files,
                                        const std::map<std::string, std::string>& environment) {
    // Everything the child needs is made here, before the fork: the child only calls the system.
    const auto call = std::make_shared<const ProgramCall>(binary_path(), words, environment);
    return [directory, files, call] {
        if (::chdir(directory.c_str()) != 0 || !redirect(STDOUT_FILENO, files.standard_output) ||
            !redirect(STDERR_FILENO, files.standard_error)) {
            return kNotStarted;
        }
        call->exec();
        return kNotStarted;
    };
}

}  // namespace jetlist::testing
