#include "platform/command_channel.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/file_channel.h"

extern char** environ;

namespace jetlist::platform {

namespace {

// The write end of a pipe into a running program: not a device, so it is buffered like a file.
class CommandChannel final : public Channel {
  public:
    CommandChannel(int fd, pid_t child) : fd_(fd), child_(child) {}
    ~CommandChannel() override { close(); }
    CommandChannel(const CommandChannel&) = delete;
    CommandChannel& operator=(const CommandChannel&) = delete;

    // The job only flows towards the program.
    long read(char*, std::size_t) override { return -1; }
    bool write(const char* data, std::size_t size) override { return write_all(fd_, data, size); }
    bool is_device() const override { return false; }
    bool close() override;

  private:
    int fd_;
    pid_t child_;
};

bool CommandChannel::close() {
    if (child_ < 0) return true;
    // Closing the pipe is the program's end of data; only then can it finish.
    bool good = ::close(fd_) == 0;
    fd_ = -1;
    int status = 0;
    pid_t waited;
    do {
        waited = ::waitpid(child_, &status, 0);
    } while (waited < 0 && errno == EINTR);
    child_ = -1;
    return good && waited > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Moves a close-on-exec descriptor above the standard ones, so that making the pipe the
// program's standard input never collides with it (the run may start with 0 closed).
int above_standard(int fd) {
    if (fd > STDERR_FILENO) return fd;
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    ::close(fd);
    return moved;
}

// posix_spawn reports a failed exec as its result, and every descriptor this program holds
// is close-on-exec, so the child gets only the pipe as its standard input.
pid_t spawn(const std::vector<std::string>& arguments, int input) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    if (posix_spawn_file_actions_init(&actions) != 0) return -1;
    if (posix_spawnattr_init(&attributes) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return -1;
    }
    // This program ignores SIGPIPE; the command gets the usual behaviour back.
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    const bool prepared = posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO) == 0 &&
                          posix_spawnattr_setsigdefault(&attributes, &defaults) == 0 &&
                          posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF) == 0;
    pid_t child = -1;
    if (!prepared ||
        posix_spawnp(&child, argv[0], &actions, &attributes, argv.data(), environ) != 0) {
        child = -1;
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

}  // namespace

ChannelPtr open_command(const std::vector<std::string>& arguments) {
    if (arguments.empty()) return nullptr;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return nullptr;
    const int input = above_standard(ends[0]);
    const int output = above_standard(ends[1]);
    if (input < 0 || output < 0) {
        if (input >= 0) ::close(input);
        if (output >= 0) ::close(output);
        return nullptr;
    }
    const pid_t child = spawn(arguments, input);
    ::close(input);
    if (child < 0) {
        ::close(output);
        return nullptr;
    }
    return std::make_unique<CommandChannel>(output, child);
}

}  // namespace jetlist::platform
