/*
 * Runs a function in a forked child and collects its exit status, by polling up to a deadline. A
 * positive pid_ is a child still to be waited for; exit_code sets it to -1, so the destructor then
 * has nothing to kill and a second call gives nothing.
 */
#include "platform/child_process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <thread>

namespace jetlist::testing {

ChildRun::ChildRun(const std::function<int()>& body) {
    pid_ = ::fork();
    // _exit skips the exit handlers and stdio buffers copied from the parent, which would
    // otherwise run or be written twice.
    if (pid_ == 0) _exit(body());
}

ChildRun::~ChildRun() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
}

std::optional<int> ChildRun::exit_code(std::chrono::milliseconds limit) {
    if (pid_ < 0) return std::nullopt;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            pid_ = -1;
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pid_ = -1;
    if (!WIFEXITED(status)) return std::nullopt;
    return WEXITSTATUS(status);
}

std::optional<int> exit_code_in_child(const std::function<int()>& body,
                                      std::chrono::milliseconds limit) {
    return ChildRun(body).exit_code(limit);
}

}  // namespace jetlist::testing
