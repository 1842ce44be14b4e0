#include "platform/standard_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

#include "platform/file_channel.h"
#include "platform/file_identity.h"

namespace jetlist::platform {

namespace {

constexpr const char* kNullDevice = "/dev/null";

bool is_open(int fd) {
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

bool ensure_standard_descriptors() {
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (is_open(fd)) continue;
        // The lowest free descriptor is this one, since those below it are open by now.
        const int opened = ::open(kNullDevice, fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened != fd) {
            if (opened >= 0) ::close(opened);
            return false;
        }
    }
    return true;
}

}  // namespace jetlist::platform
