/*
 * Checks the sentence that failure_text builds from a platform::Failure, one table row per case.
 * Open, read, write, close and list give "Could not", the name and then the reason behind a colon,
 * while load puts the reason in parentheses and decode quotes the name and goes on with the
 * reason. The rows also check the missing flag, which is set for ENOENT but not for EACCES.
 */
#include "runtime/failure_text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "platform/failure.h"

namespace jetlist::runtime {
namespace {

using platform::Action;

// Each action reads as its own sentence; the system's reason, or ours, follows the name.
TEST(FailureText, EachActionSaysWhatFailedToWhatAndWhy) {
    // system_failure takes an errno value, and the reasons expected for it are in glibc's wording;
    // failure takes the reason as text.
    const struct {
        platform::Failure failure;
        bool missing;
        const char* text;
    } cases[] = {
        {platform::system_failure(Action::open, "a.txt", ENOENT).error, true,
         "Could not open a.txt: No such file or directory"},
        {platform::system_failure(Action::open, "a.txt", EACCES).error, false,
         "Could not open a.txt: Permission denied"},
        {platform::system_failure(Action::read, "-", EIO).error, false,
         "Could not read -: Input/output error"},
        {platform::system_failure(Action::write, "PRN", EPIPE).error, false,
         "Could not write PRN: Broken pipe"},
        {platform::failure(Action::close, "|lp", "exit status 1").error, false,
         "Could not close |lp: exit status 1"},
        {platform::system_failure(Action::list, "d/*.c", ELOOP).error, false,
         "Could not list the files of d/*.c: Too many levels of symbolic links"},
        {platform::failure(Action::load, "/x/jetlist-syntax.so", "no such file").error, false,
         "/x/jetlist-syntax.so could not be loaded (no such file)"},
        {platform::failure(Action::decode, "1e9", "not a number of seconds").error, false,
         "\"1e9\" is not a number of seconds"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(failure_text(c.failure), c.text);
        EXPECT_EQ(c.failure.missing, c.missing) << c.text;
    }
}

}  // namespace
}  // namespace jetlist::runtime
