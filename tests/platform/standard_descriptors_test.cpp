/*
 * Tries every combination of closed standard descriptors, masks 0 to 7, each in a child process,
 * so that closing them cannot disturb the test run itself. The child closes those in the mask,
 * calls ensure_standard_descriptors and gives the first check that failed as its exit code, which
 * the parent compares with kPassed.
 */
#include "platform/standard_descriptors.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>

#include "platform/child_process.h"
#include "platform/file_identity.h"

namespace jetlist::platform {
namespace {

// Exit codes of the child: which check failed.
enum Check {
    kPassed,
    kNotEnsured,
    kNotNull,
    kWrongAccess,
    kOpenLandedLow,
    kOpenDisturbed,
    kNotRemembered
};

// Closes the descriptors of the mask, ensures, and checks what became of all three.
int closed_then_ensured(unsigned closed_mask) {
    const std::optional<FileIdentity> null_device = identity_of_path("/dev/null");
    std::array<std::optional<FileIdentity>, 3> before{};
    for (int fd = 0; fd < 3; ++fd) {
        before[static_cast<std::size_t>(fd)] = identity_of_descriptor(fd);
        if ((closed_mask & (1U << fd)) != 0) ::close(fd);
    }
    const ClosedStreams closed = ensure_standard_descriptors();
    if (closed.failure) return kNotEnsured;
    constexpr std::array kStreams = {StandardStream::input, StandardStream::output,
                                     StandardStream::error};
    for (int fd = 0; fd < 3; ++fd) {
        // A descriptor that was already closed when the child began has no identity in before, so
        // it counts as closed even when its bit is clear.
        const bool was_closed =
            (closed_mask & (1U << fd)) != 0 || !before[static_cast<std::size_t>(fd)];
        if (closed.contains(kStreams.at(static_cast<std::size_t>(fd))) != was_closed) {
            return kNotRemembered;
        }
        const std::optional<FileIdentity> now = identity_of_descriptor(fd);
        if (!was_closed && now != before[static_cast<std::size_t>(fd)]) return kOpenDisturbed;
        if (!was_closed) continue;
        if (now != null_device) return kNotNull;
        const int access = ::fcntl(fd, F_GETFL) & O_ACCMODE;
        if (access != (fd == 0 ? O_RDONLY : O_WRONLY)) return kWrongAccess;
    }
    // open returns the lowest free number, so with 0 to 2 all taken it must give 3 or more; less
    // means that one of the three was left free. A failed open, -1, ends up here too.
    const int next = ::open("/dev/null", O_RDONLY);
    return next > 2 ? kPassed : kOpenLandedLow;
}

TEST(StandardDescriptors, ClosedOnesAreOpenedOnTheNullDeviceOthersLeftAlone) {
    for (unsigned mask = 0; mask < 8; ++mask) {
        EXPECT_EQ(testing::exit_code_in_child([mask] { return closed_then_ensured(mask); }),
                  kPassed)
            << "closed mask " << mask;
    }
}

}  // namespace
}  // namespace jetlist::platform
