/*
 * Runs the built program as a child in a session of its own, with its output going to files, so a
 * child that writes much cannot block on an unread pipe. The constructor forks and returns at once
 * in the parent. wait_end polls for the end and records it in status_, which also tells the
 * destructor whether a child is left to kill and collect.
 */
#include "support/binary_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <stdexcept>

#include "support/run_binary.h"
#include "support/terminal_child.h"

namespace jetlist::testing {

namespace {

constexpr int kPollMs = 5;

bool redirect(const std::string& path, int flags, int fd) {
    const int file = ::open(path.c_str(), flags, 0644);
    if (file < 0) return false;
    const bool moved = ::dup2(file, fd) == fd;
    ::close(file);
    return moved;
}

}  // namespace

BinaryProcess::BinaryProcess(const std::string& directory, const std::vector<std::string>& words,
                             const std::map<std::string, std::string>& environment,
                             const std::function<void()>& prepare) {
    const std::string out_path = capture_.file("stdout");
    const std::string err_path = capture_.file("stderr");
    // Built before the fork, so that the child only has to use it.
    const ProgramCall call(binary_path(), words, environment);
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ != 0) return;
    setsid();
    // As a user starts it, also when the tests run where the shell ignores the interrupt key.
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal_number, SIG_DFL);
    const int write_flags = O_WRONLY | O_CREAT | O_TRUNC;
    if (!redirect("/dev/null", O_RDONLY, 0) || !redirect(out_path, write_flags, 1) ||
        !redirect(err_path, write_flags, 2) || chdir(directory.c_str()) != 0) {
        _exit(kNotStarted);
    }
    // Runs after the redirections, so prepare can still close or replace descriptors 0 to 2.
    if (prepare) prepare();
    call.exec();
    _exit(kNotStarted);
}

BinaryProcess::~BinaryProcess() {
    // A set status_ means the child was already collected, and its pid may by now belong to
    // another process.
    if (!status_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

void BinaryProcess::send_signal(int signal_number) const {
    kill(pid_, signal_number);
}

std::optional<int> BinaryProcess::wait_end(int timeout_ms) {
    // The status is asked for before any pause, so a timeout of 0 still polls once.
    for (int waited = 0; !status_ && waited <= timeout_ms; waited += kPollMs) {
        int raw = 0;
        if (waitpid(pid_, &raw, WNOHANG) == pid_) {
            // A run ended by SIGTERM (15) gives 143.
            status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        } else {
            pause_ms(kPollMs);
        }
    }
    return status_;
}

std::string BinaryProcess::standard_output() const {
    return read_file(capture_.file("stdout"));
}

std::string BinaryProcess::standard_error() const {
    return read_file(capture_.file("stderr"));
}

}  // namespace jetlist::testing
