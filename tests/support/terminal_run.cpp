#include "support/terminal_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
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

namespace {

// The job's side of binary_as_job: its own group, made the foreground (with SIGTTOU held back,
// as the group is not the foreground yet), then the program.
[[noreturn]] void start_job(const std::string& directory, const ProgramCall& call) {
    sigset_t output_stop;
    sigset_t previous;
    sigemptyset(&output_stop);
    sigaddset(&output_stop, SIGTTOU);
    sigprocmask(SIG_BLOCK, &output_stop, &previous);
    if (::setpgid(0, 0) != 0 || ::tcsetpgrp(STDIN_FILENO, ::getpid()) != 0 ||
        ::chdir(directory.c_str()) != 0) {
        _exit(kNotStarted);
    }
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    call.exec();
    _exit(kNotStarted);
}

}  // namespace

std::function<int()> binary_as_job(const std::string& directory,
                                   const std::vector<std::string>& words,
                                   const std::map<std::string, std::string>& environment) {
    const auto call = std::make_shared<const ProgramCall>(binary_path(), words, environment);
    return [directory, call] {
        const pid_t job = ::fork();
        if (job < 0) return kNotStarted;
        if (job == 0) start_job(directory, *call);
        int status = 0;
        while (::waitpid(job, &status, 0) < 0) {
            if (errno != EINTR) return kNotStarted;
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    };
}

}  // namespace jetlist::testing
