#include "platform/command_channel.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <optional>
#include <thread>

#include "platform/file_channel.h"
#include "platform/interruption.h"
#include "platform/ready_wait.h"
#include "platform/terminal_loan.h"

extern char** environ;

namespace jetlist::platform {

namespace {

// How long a cancelled command may take to end on SIGTERM before it is killed.
constexpr std::chrono::milliseconds kEndGrace{1000};
constexpr std::chrono::milliseconds kEndPoll{5};
// Follows the program's name when no such program is on PATH.
constexpr std::string_view kNotFoundReason = " not found";
// Why a command failed the job, each followed by its number.
constexpr std::string_view kExitStatusReason = "the command ended with status ";
constexpr std::string_view kSignalledReason = "the command was ended by signal ";
// How often a command that may ask for the terminal is looked at for a stop while the run
// waits for it; also how often its end is looked for where the system offers no descriptor
// for a process.
constexpr int kStatusCheckMs = 100;
constexpr int kNoLimit = -1;

// A program that ended with anything but status 0 failed the job.
Outcome status_outcome(int status) {
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return Done{};
    if (WIFSIGNALED(status)) {
        return failure(Action::close, {},
                       std::string(kSignalledReason) + std::to_string(WTERMSIG(status)));
    }
    return failure(Action::close, {},
                   std::string(kExitStatusReason) + std::to_string(WEXITSTATUS(status)));
}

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

// A descriptor that becomes readable when the process ends, so that the wait for it is a poll
// like every other wait of the run; -1 where the system has none.
int process_descriptor(pid_t child) {
    return static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
}

// The write end of a pipe into a running program: not a device, so it is buffered like a file.
// The program leads a process group of its own, so that a cancel reaches every process a
// shell command line started. When the run stands in its terminal's foreground, the group is
// watched for stops, and gets the terminal when it asks for it.
class CommandChannel final : public Channel {
  public:
    CommandChannel(int fd, pid_t child, std::unique_ptr<TerminalLoan> loan)
        : fd_(fd), child_(child), process_fd_(process_descriptor(child)), loan_(std::move(loan)) {}
    ~CommandChannel() override;
    CommandChannel(const CommandChannel&) = delete;
    CommandChannel& operator=(const CommandChannel&) = delete;

    // The job only flows towards the program.
    Expected<std::size_t, Failure> read(char* /*data*/, std::size_t /*size*/) override {
        return system_failure(Action::read, {}, EBADF);
    }
    Outcome write(const char* data, std::size_t size) override;
    bool is_device() const override { return false; }
    Outcome close() override;
    void abort() override;

  private:
    int status_check_ms() const { return loan_ ? kStatusCheckMs : kNoLimit; }
    [[nodiscard]] bool look_at_program();
    void program_ended(int status);
    std::optional<int> wait_for_end();
    void end_group();

    int fd_;
    pid_t child_;
    int process_fd_;
    std::unique_ptr<TerminalLoan> loan_;
    std::optional<int> status_;  // the program's wait status once it has ended
};

CommandChannel::~CommandChannel() {
    static_cast<void>(close());
    if (process_fd_ >= 0) ::close(process_fd_);
}

// Takes the program's end or a stop of its group, if either has come; false when the program
// cannot be waited for.
bool CommandChannel::look_at_program() {
    if (status_) return true;
    int status = 0;
    const pid_t waited = ::waitpid(child_, &status, WNOHANG | (loan_ ? WUNTRACED : 0));
    if (waited < 0) return errno == EINTR;
    if (waited == 0) return true;
    if (WIFSTOPPED(status)) {
        loan_->follow_stop(child_, WSTOPSIG(status));
    } else {
        program_ended(status);
    }
    return true;
}

void CommandChannel::program_ended(int status) {
    status_ = status;
    // The terminal's interrupt key reached the program, not the run: the user cancelled.
    if (loan_ && loan_->lent() && WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) {
        count_interruption(SIGINT);
    }
}

Outcome CommandChannel::write(const char* data, std::size_t size) {
    const InterruptionWatch watch;
    while (size > 0) {
        const Readiness readiness = wait_until_ready(fd_, POLLOUT, status_check_ms(), watch);
        if (readiness == Readiness::interrupted) return system_failure(Action::write, {}, EINTR);
        if (readiness == Readiness::none) {
            if (!look_at_program()) return system_failure(Action::write, {}, errno);
            continue;
        }
        // The pipe does not block: a write takes what fits, and the wait above does the rest.
        const ssize_t put = ::write(fd_, data, size);
        if (put < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (put <= 0) {
            const int error = put < 0 ? errno : EIO;
            static_cast<void>(look_at_program());
            return system_failure(Action::write, {}, error);
        }
        data += put;
        size -= static_cast<std::size_t>(put);
    }
    return Done{};
}

// Waits for the program to end; nothing when the run was interrupted meanwhile, or the
// program cannot be waited for.
std::optional<int> CommandChannel::wait_for_end() {
    const InterruptionWatch watch = InterruptionWatch::whole_run();
    for (;;) {
        if (!look_at_program()) return std::nullopt;
        if (status_) return status_;
        const int limit = process_fd_ < 0 ? kStatusCheckMs : status_check_ms();
        const Readiness readiness = wait_until_ready(process_fd_, POLLIN, limit, watch);
        if (readiness == Readiness::interrupted || readiness == Readiness::failed) {
            return std::nullopt;
        }
    }
}

Outcome CommandChannel::close() {
    if (child_ < 0) return Done{};
    // Closing the pipe is the program's end of data; only then can it finish.
    const int close_error = ::close(fd_) == 0 ? 0 : errno;
    fd_ = -1;
    const std::optional<int> status = wait_for_end();
    // An interrupted wait ends the command; so does the interrupt key that ended its leader.
    if (!status || interrupted_signal() != 0) {
        end_group();
        return system_failure(Action::close, {}, interrupted_signal() != 0 ? EINTR : ECHILD);
    }
    child_ = -1;
    if (loan_) loan_->take_back();
    if (close_error != 0) return system_failure(Action::close, {}, close_error);
    return status_outcome(*status);
}

// Ends every process of the group: SIGTERM (with SIGCONT, so that a stopped one can act on
// it), then SIGKILL after the grace time; the terminal comes back to the run.
void CommandChannel::end_group() {
    const pid_t group = -child_;
    ::kill(group, SIGTERM);
    ::kill(group, SIGCONT);
    if (!status_ && !ended_within(child_, kEndGrace)) {
        ::kill(group, SIGKILL);
        static_cast<void>(reap(child_));
    }
    // The group's leader is gone; what it started and what ignored SIGTERM goes too.
    if (::kill(group, 0) == 0) ::kill(group, SIGKILL);
    child_ = -1;
    if (loan_) loan_->take_back();
}

void CommandChannel::abort() {
    if (child_ < 0) return;
    // The group is ended while the pipe is still open, so no process in it can take the cut
    // job for a whole one.
    end_group();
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
// is close-on-exec, so the child gets only the pipe as its standard input. The child, or why
// the command line (target) could not be started.
Expected<pid_t, Failure> spawn(const std::vector<std::string>& arguments, int input,
                               const std::string& target) {
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    if (const int error = posix_spawn_file_actions_init(&actions); error != 0) {
        return system_failure(Action::open, target, error);
    }
    if (const int error = posix_spawnattr_init(&attributes); error != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return system_failure(Action::open, target, error);
    }
    pid_t child = -1;
    int error = prepare(actions, attributes, input) ? 0 : EINVAL;
    if (error == 0) {
        error = posix_spawnp(&child, argv[0], &actions, &attributes, argv.data(), environ);
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error == ENOENT)
        return failure(Action::open, target, arguments.front() + std::string(kNotFoundReason));
    if (error != 0) return system_failure(Action::open, target, error);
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
        return failure(Action::open, target, std::string(kEmptyCommandReason));
    }
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return system_failure(Action::open, target, errno);
    const int input = above_standard(ends[0]);
    const int output = above_standard(ends[1]);
    if (input < 0 || output < 0) {
        const int error = errno;
        if (input >= 0) ::close(input);
        if (output >= 0) ::close(output);
        return system_failure(Action::open, target, error);
    }
    Expected<pid_t, Failure> child = spawn(arguments, input, target);
    ::close(input);
    if (!child) {
        ::close(output);
        return unexpected(child.error());
    }
    // The run's end of the pipe never blocks, so that a wait for room is a poll the run can
    // leave; the program's end is a description of its own and stays blocking.
    const int flags = ::fcntl(output, F_GETFL);
    if (flags >= 0) static_cast<void>(::fcntl(output, F_SETFL, flags | O_NONBLOCK));
    return ChannelPtr(std::make_unique<CommandChannel>(output, *child, TerminalLoan::offer()));
}

}  // namespace jetlist::platform
