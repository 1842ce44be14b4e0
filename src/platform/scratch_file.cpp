#include "platform/scratch_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/environment.h"
#include "platform/file_channel.h"
#include "platform/interruption.h"

namespace jetlist::platform {

namespace {

constexpr const char* kTemporaryDirectory = "/tmp";
// The name a file has for a moment where the file system knows no unnamed file.
constexpr const char* kScratchName = "/jetlist-XXXXXX";
// Only the run's own user may read what it keeps.
constexpr mode_t kScratchMode = 0600;

// A descriptor of an unnamed file in the directory, or the error number.
int unnamed_file(const std::string& directory) {
    for (;;) {
        const int fd = ::open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, kScratchMode);
        if (fd >= 0) return fd;
        if (errno != EINTR || stop_after_interruption(errno)) return -errno;
    }
}

// Made with a name and unlinked at once.
int named_then_unlinked(const std::string& directory) {
    std::string name = directory + kScratchName;
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return -errno;
    ::unlink(name.c_str());
    return fd;
}

}  // namespace

OpenResult open_scratch_file() {
    const std::string directory = environment_value("TMPDIR").value_or(kTemporaryDirectory);
    int fd = unnamed_file(directory);
    // A file system without unnamed files, or a kernel that knows none.
    if (fd == -EOPNOTSUPP || fd == -EISDIR) fd = named_then_unlinked(directory);
    if (fd < 0) return system_failure(Action::open, directory, -fd);
    return ChannelPtr(std::make_unique<FdChannel>(fd, true));
}

}  // namespace jetlist::platform
