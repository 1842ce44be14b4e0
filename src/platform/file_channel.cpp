#include "platform/file_channel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/interruption.h"
#include "platform/ready_wait.h"

namespace jetlist::platform {

namespace {

// The kind of file a descriptor is open on (0 when it cannot be told).
mode_t file_kind(int fd) {
    struct stat info {};
    return fstat(fd, &info) == 0 ? info.st_mode & S_IFMT : 0;
}

bool is_directory(int fd) {
    struct stat info {};
    return fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
}

int flags_for(OpenMode mode) {
    switch (mode) {
        case OpenMode::read:
            return O_RDONLY;
        case OpenMode::write:
            return O_WRONLY | O_CREAT | O_TRUNC;
        case OpenMode::append:
            return O_WRONLY | O_CREAT | O_APPEND;
    }
    return O_RDONLY;
}

// Writes every byte, retrying after short writes and signals. A descriptor that may block (a
// full pipe) is waited on, so that a signal just before the write still stops it; a regular
// file takes the bytes at once, and the flag alone stops the loop.
Outcome write_every_byte(int fd, const char* data, std::size_t size, bool may_block) {
    const InterruptionWatch watch;
    while (size > 0) {
        if (may_block ? wait_until_ready(fd, POLLOUT, -1, watch) == Readiness::interrupted
                      : watch.interrupted()) {
            return system_failure(Action::write, {}, EINTR);
        }
        const ssize_t put = ::write(fd, data, size);
        if (put < 0 && errno == EINTR) continue;
        // A write that takes nothing of what is left would never end.
        if (put <= 0) return system_failure(Action::write, {}, put < 0 ? errno : EIO);
        data += put;
        size -= static_cast<std::size_t>(put);
    }
    return Done{};
}

}  // namespace

FdChannel::FdChannel(int fd, bool owned)
    : fd_(fd),
      owned_(owned),
      device_(file_kind(fd) == S_IFCHR),
      ordinary_(file_kind(fd) == S_IFREG),
      identity_(identity_of_descriptor(fd)) {}

FdChannel::~FdChannel() {
    if (owned_ && fd_ >= 0) ::close(fd_);
}

Expected<std::size_t, Failure> FdChannel::read(char* data, std::size_t size) {
    for (;;) {
        // A pipe or a terminal may have nothing yet: the read must not begin blocked after
        // the run was interrupted. A regular file never blocks: the flag alone notices an
        // interruption at the next buffer, without a wait and its two changes of the mask.
        const InterruptionWatch watch = InterruptionWatch::whole_run();
        if (ordinary_ ? watch.interrupted()
                      : wait_until_ready(fd_, POLLIN, -1, watch) == Readiness::interrupted) {
            return system_failure(Action::read, {}, EINTR);
        }
        const ssize_t got = ::read(fd_, data, size);
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno != EINTR || stop_after_interruption(errno)) {
            return system_failure(Action::read, {}, errno);
        }
    }
}

Outcome FdChannel::write(const char* data, std::size_t size) {
    return write_every_byte(fd_, data, size, !ordinary_);
}

bool FdChannel::is_terminal() const {
    return ::isatty(fd_) == 1;
}

Outcome FdChannel::close() {
    if (!owned_ || fd_ < 0) return Done{};
    const int result = ::close(fd_);
    fd_ = -1;
    if (result != 0) return system_failure(Action::close, {}, errno);
    return Done{};
}

Outcome FdChannel::rewind() {
    if (!ordinary_) return failure(Action::read, {}, std::string(kNotRereadable));
    if (::lseek(fd_, 0, SEEK_SET) != 0) return system_failure(Action::read, {}, errno);
    return Done{};
}

Outcome write_all(int fd, const char* data, std::size_t size) {
    return write_every_byte(fd, data, size, true);
}

Expected<int, Failure> open_descriptor(const std::string& path, int flags) {
    for (;;) {
        const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
        if (fd >= 0) return fd;
        if (errno != EINTR || stop_after_interruption(errno))
            return system_failure(Action::open, path, errno);
    }
}

OpenResult try_open_file_with_flags(const std::string& path, int flags) {
    const Expected<int, Failure> fd = open_descriptor(path, flags);
    if (!fd) return unexpected(fd.error());
    if ((flags & O_ACCMODE) == O_RDONLY && is_directory(*fd)) {
        ::close(*fd);
        return system_failure(Action::open, path, EISDIR);
    }
    return ChannelPtr(std::make_unique<FdChannel>(*fd, true));
}

OpenResult try_open_file(const std::string& path, OpenMode mode) {
    return try_open_file_with_flags(path, flags_for(mode));
}

OpenResult try_open_destination_file(const std::string& path, bool first_open) {
    // No O_TRUNC here: emptying is decided after fstat, so a device is never truncated.
    const Expected<int, Failure> fd = open_descriptor(path, O_WRONLY | O_CREAT | O_NOCTTY);
    if (!fd) return unexpected(fd.error());
    ChannelPtr channel = std::make_unique<FdChannel>(*fd, true);
    struct stat info {};
    if (fstat(*fd, &info) != 0) return system_failure(Action::open, path, errno);
    if (!S_ISREG(info.st_mode)) return channel;
    if (first_open && ::ftruncate(*fd, 0) != 0) return system_failure(Action::open, path, errno);
    const int flags = ::fcntl(*fd, F_GETFL);
    if (flags < 0 || ::fcntl(*fd, F_SETFL, flags | O_APPEND) != 0) {
        return system_failure(Action::open, path, errno);
    }
    return channel;
}

}  // namespace jetlist::platform
