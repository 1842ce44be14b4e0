#include "platform/locked_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_channel.h"
#include "platform/interruption.h"

namespace jetlist::platform {

namespace {

// Never O_TRUNC: the file is emptied after the lock is held.
int flags_for(OpenMode mode) {
    switch (mode) {
        case OpenMode::read:
            return O_RDONLY;
        case OpenMode::write:
            return O_WRONLY | O_CREAT;
        case OpenMode::append:
            return O_WRONLY | O_CREAT | O_APPEND;
    }
    return O_RDONLY;
}

// 0 once the lock is held, else the error number.
int lock(int fd, int operation) {
    for (;;) {
        if (::flock(fd, operation) == 0) return 0;
        if (errno != EINTR || stop_after_interruption(errno)) return errno;
    }
}

// The lock is taken without waiting first; only a busy file calls on_busy and waits.
int take_lock(int fd, OpenMode mode, const std::function<void()>& on_busy) {
    const int kind = mode == OpenMode::read ? LOCK_SH : LOCK_EX;
    const int error = lock(fd, kind | LOCK_NB);
    if (error != EWOULDBLOCK) return error;
    if (on_busy) on_busy();
    return lock(fd, kind);
}

// A device is never emptied.
int empty_if_file(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return errno;
    if (S_ISREG(info.st_mode) && ::ftruncate(fd, 0) != 0) return errno;
    return 0;
}

}  // namespace

OpenResult open_locked_file(const std::string& path, OpenMode mode,
                            const std::function<void()>& on_busy) {
    const Expected<int, Failure> fd = open_descriptor(path, flags_for(mode) | O_NOCTTY);
    if (!fd) return unexpected(fd.error());
    ChannelPtr channel = std::make_unique<FdChannel>(*fd, true);
    int error = take_lock(*fd, mode, on_busy);
    if (error == 0 && mode == OpenMode::write) error = empty_if_file(*fd);
    if (error != 0) return system_failure(Action::open, path, error);
    return channel;
}

}  // namespace jetlist::platform
