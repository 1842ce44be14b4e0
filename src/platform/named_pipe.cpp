#include "platform/named_pipe.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <memory>

#include "platform/file_channel.h"
#include "platform/interruption.h"
#include "platform/ready_wait.h"

namespace jetlist::platform {

namespace {

using Clock = std::chrono::steady_clock;

// A pipe has no event for a reader that comes: the open is tried again this often.
constexpr int kLookAgainMs = 50;
constexpr int kNoDescriptor = -1;

// The descriptor blocking again, so that writes wait for the reader to take the bytes.
Expected<int, Failure> blocking(const std::string& path, int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0) return fd;
    const int error = errno;
    ::close(fd);
    return system_failure(Action::open, path, error);
}

}  // namespace

bool is_named_pipe(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
}

OpenResult try_open_named_pipe(const std::string& path, const SocketTimes& times) {
    const InterruptionWatch watch = InterruptionWatch::whole_run();
    const Clock::time_point stall_at = Clock::now() + times.stall;
    bool stall_told = false;
    for (;;) {
        // Without O_NONBLOCK the open would wait for a reader where no signal can end it.
        const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd >= 0) {
            const Expected<int, Failure> ready = blocking(path, fd);
            if (!ready) return unexpected(ready.error());
            return ChannelPtr(std::make_unique<FdChannel>(*ready, true));
        }
        // ENXIO: no reader yet.
        if (errno != ENXIO && errno != EINTR) return system_failure(Action::open, path, errno);
        if (!stall_told && Clock::now() >= stall_at) {
            if (times.on_stall) times.on_stall(path);
            stall_told = true;
        }
        if (wait_until_ready(kNoDescriptor, 0, kLookAgainMs, watch) == Readiness::interrupted) {
            return system_failure(Action::open, path, EINTR);
        }
    }
}

}  // namespace jetlist::platform
