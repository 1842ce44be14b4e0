#include "platform/child_process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <thread>

namespace jetlist::testing {

std::optional<int> exit_code_in_child(const std::function<int()>& body,
                                      std::chrono::milliseconds limit) {
    const pid_t child = ::fork();
    if (child < 0) return std::nullopt;
    if (child == 0) _exit(body());
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!WIFEXITED(status)) return std::nullopt;
    return WEXITSTATUS(status);
}

}  // namespace jetlist::testing
