#include "platform/file_channel.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace jetlist::platform {

namespace {

bool is_character_device(int fd) {
    struct stat info {};
    return fstat(fd, &info) == 0 && S_ISCHR(info.st_mode);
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

}  // namespace

FdChannel::FdChannel(int fd, bool owned)
    : fd_(fd), owned_(owned), device_(is_character_device(fd)) {}

FdChannel::~FdChannel() {
    if (owned_ && fd_ >= 0) ::close(fd_);
}

long FdChannel::read(char* data, std::size_t size) {
    for (;;) {
        const ssize_t got = ::read(fd_, data, size);
        if (got >= 0) return static_cast<long>(got);
        if (errno != EINTR) return -1;
    }
}

bool FdChannel::write(const char* data, std::size_t size) {
    return write_all(fd_, data, size);
}

bool FdChannel::close() {
    if (!owned_ || fd_ < 0) return true;
    const int result = ::close(fd_);
    fd_ = -1;
    return result == 0;
}

bool write_all(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t put = ::write(fd, data, size);
        if (put < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (put == 0) return false;
        data += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

ChannelPtr open_file_with_flags(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    if ((flags & O_ACCMODE) == O_RDONLY && is_directory(fd)) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<FdChannel>(fd, true);
}

ChannelPtr open_file(const std::string& path, OpenMode mode) {
    return open_file_with_flags(path, flags_for(mode));
}

ChannelPtr open_destination_file(const std::string& path, bool first_open) {
    // No O_TRUNC here: emptying is decided after fstat, so a device is never truncated.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        ::close(fd);
        return nullptr;
    }
    if (S_ISREG(info.st_mode)) {
        const int flags = ::fcntl(fd, F_GETFL);
        const bool ready = (!first_open || ::ftruncate(fd, 0) == 0) && flags >= 0 &&
                           ::fcntl(fd, F_SETFL, flags | O_APPEND) == 0;
        if (!ready) {
            ::close(fd);
            return nullptr;
        }
    }
    return std::make_unique<FdChannel>(fd, true);
}

ChannelPtr standard_channel(int fd) {
    return std::make_unique<FdChannel>(fd, false);
}

}  // namespace jetlist::platform
