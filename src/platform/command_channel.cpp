#include "platform/command_channel.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <optional>
#include <thread>

#include "platform/file_channel.h"

extern char** environ;

namespace jetlist::platform {

namespace {

// How long a cancelled command may take to end on SIGTERM before it is killed.
constexpr std::chrono::milliseconds kEndGrace{1000};
constexpr std::chrono::milliseconds kEndPoll{5};

// Waits for the program's end; its status, or nothing when it cannot be waited for.
std::optional<int> reap(pid_t child) {
    int status = 0;
    for (;;) {
        if (::waitpid(child, &status, 0) == child) return status;
        if (errno != EINTR) return std::nullopt;
    }
}

// Whether the program ended within the grace time.
bool ended_within(pid_t child, std::chrono::milliseconds grace) {
    const auto deadline = std::chrono::steady_clock::now() + grace;
    int status = 0;
    for (;;) {
        const pid_t waited = ::waitpid(child, &status, WNOHANG);
        if (waited == child || (waited < 0 && errno != EINTR)) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kEndPoll);
    }
}

// The write end of a pipe into a running program: not a device, so it is buffered like a file.
// The program leads a process group of its own, so that a cancel reaches every process a
// shell command line started.
class CommandChannel final : public Channel {
  public:
    CommandChannel(int fd, pid_t child) : fd_(fd), child_(child) {}
    ~CommandChannel() override { static_cast<void>(close()); }
    CommandChannel(const CommandChannel&) = delete;
    CommandChannel& operator=(const CommandChannel&) = delete;

    // The job only flows towards the program.
    long read(char*, std::size_t) override { return -1; }
    bool write(const char* data, std::size_t size) override { return write_all(fd_, data, size); }
    bool is_device() const override { return false; }
    bool close() override;
    void abort() override;

  private:
    int fd_;
    pid_t child_;
};

bool CommandChannel::close() {
    if (child_ < 0) return true;
    // Closing the pipe is the program's end of data; only then can it finish.
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    const std::optional<int> status = reap(child_);
    child_ = -1;
    return closed && status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

void CommandChannel::abort() {
    if (child_ < 0) return;
    // The group is ended while the pipe is still open, so no process in it can take the cut
    // job for a whole one.
    const pid_t group = -child_;
    ::kill(group, SIGTERM);
    if (!ended_within(child_, kEndGrace)) {
        ::kill(group, SIGKILL);
        static_cast<void>(reap(child_));
    }
    // The group's leader is gone; what it started and what ignored SIGTERM goes too.
    if (::kill(group, 0) == 0) ::kill(group, SIGKILL);
    child_ = -1;
    ::close(fd_);
    fd_ = -1;
}

// Moves a close-on-exec descriptor above the standard ones, so that making the pipe the
// program's standard input never collides with it (the run may start with 0 closed).
int above_standard(int fd) {
    if (fd > STDERR_FILENO) return fd;
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    ::close(fd);
    return moved;
}

bool prepare(posix_spawn_file_actions_t& actions, posix_spawnattr_t& attributes, int input) {
    // This program ignores SIGPIPE; the command gets the usual behaviour back.
    sigset_t defaults;
    return sigemptyset(&defaults) == 0 && sigaddset(&defaults, SIGPIPE) == 0 &&
           posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO) == 0 &&
           posix_spawnattr_setsigdefault(&attributes, &defaults) == 0 &&
           posix_spawnattr_setpgroup(&attributes, 0) == 0 &&
           posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP) ==
               0;
}

// posix_spawn reports a failed exec as its result, and every descriptor this program holds
// is close-on-exec, so the child gets only the pipe as its standard input. The child, or the
// error number.
Expected<pid_t, int> spawn(const std::vector<std::string>& arguments, int input) {
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    if (const int error = posix_spawn_file_actions_init(&actions); error != 0) {
        return unexpected(error);
    }
    if (const int error = posix_spawnattr_init(&attributes); error != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return unexpected(error);
    }
    pid_t child = -1;
    int error = prepare(actions, attributes, input) ? 0 : EINVAL;
    if (error == 0) {
        error = posix_spawnp(&child, argv[0], &actions, &attributes, argv.data(), environ);
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) return unexpected(error);
    return child;
}

std::string command_text(const std::vector<std::string>& arguments) {
    std::string text;
    for (const std::string& argument : arguments) {
        if (!text.empty()) text += ' ';
        text += argument;
    }
    return text;
}

}  // namespace

OpenResult try_open_command(const std::vector<std::string>& arguments) {
    const std::string target = command_text(arguments);
    if (arguments.empty() || arguments.front().empty()) {
        return open_failure(target, std::string(kEmptyCommandReason));
    }
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return system_failure(target, errno);
    const int input = above_standard(ends[0]);
    const int output = above_standard(ends[1]);
    if (input < 0 || output < 0) {
        const int error = errno;
        if (input >= 0) ::close(input);
        if (output >= 0) ::close(output);
        return system_failure(target, error);
    }
    const Expected<pid_t, int> child = spawn(arguments, input);
    ::close(input);
    if (!child) {
        ::close(output);
        if (child.error() == ENOENT) return open_failure(target, arguments.front() + " not found");
        return system_failure(target, child.error());
    }
    return ChannelPtr(std::make_unique<CommandChannel>(output, *child));
}

ChannelPtr open_command(const std::vector<std::string>& arguments) {
    return channel_or_null(try_open_command(arguments));
}

}  // namespace jetlist::platform
