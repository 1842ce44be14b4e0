/*
 * Ties the three standard streams to descriptors 0, 1 and 2 and fills those that are closed. Every
 * function that takes a stream goes through descriptor_of. The filling relies on open returning
 * the lowest free number, so it has to come before other files are opened.
 */
#include "platform/standard_descriptors.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_channel.h"
#include "platform/file_identity.h"

namespace jetlist::platform {

namespace {

constexpr const char* kNullDevice = "/dev/null";

bool is_open(int fd) {
    // Only EBADF means closed; any other failure counts as open.
    return ::fcntl(fd, F_GETFD) != -1 || errno != EBADF;
}

int descriptor_of(StandardStream stream) {
    switch (stream) {
        case StandardStream::input:
            return STDIN_FILENO;
        case StandardStream::output:
            return STDOUT_FILENO;
        case StandardStream::error:
            return STDERR_FILENO;
    }
    return STDERR_FILENO;
}

}  // namespace

ChannelPtr standard_channel(StandardStream stream) {
    return std::make_unique<FdChannel>(descriptor_of(stream), false);
}

bool is_terminal(StandardStream stream) {
    return is_terminal(descriptor_of(stream));
}

bool is_data_stream(StandardStream stream) {
    struct stat status {};
    // A closed descriptor fails here and so counts as no data.
    if (::fstat(descriptor_of(stream), &status) != 0) return false;
    return S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode) || S_ISREG(status.st_mode);
}

ClosedStreams ensure_standard_descriptors() {
    ClosedStreams closed;
    // Ascending order matters: with 0 and 2 closed, opening for 2 first would return 0.
    for (const StandardStream stream :
         {StandardStream::input, StandardStream::output, StandardStream::error}) {
        const int fd = descriptor_of(stream);
        if (is_open(fd)) continue;
        // Recorded before the open, so contains() reports the stream even if that fails.
        closed.streams.push_back(stream);
        // The lowest free descriptor is this one, since those below it are open by now.
        const int opened = ::open(kNullDevice, fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened != fd) {
            // Another descriptor came: one below it was closed meanwhile.
            const int error = opened < 0 ? errno : EBADF;
            if (opened >= 0) ::close(opened);
            closed.failure = system_failure(Action::open, kNullDevice, error).error;
            return closed;
        }
    }
    return closed;
}

}  // namespace jetlist::platform
