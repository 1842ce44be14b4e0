/*
 * Checks that opening a locked file waits for its holder, reports the wait once through a
 * callback, and leaves the contents alone until the lock is held. Most conflicts are staged within
 * one process, where the callback closes the holding channel so that the waiting open can go on.
 * The last test uses a child process as the holder and a pipe to make sure that it has the lock
 * first.
 */
#include "platform/locked_file.h"

#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/child_process.h"
#include "support/temp_dir.h"

namespace jetlist::platform {
namespace {

using namespace std::chrono_literals;
using testing::TempDir;

ChannelPtr opened_or_null(OpenResult result) {
    if (!result) return nullptr;
    return std::move(*result);
}

// The second open finds the file busy, says so once, and sees the first one's bytes whole;
// closing the first one (from on_busy, before the wait) lets the second one take the file.
TEST(LockedFile, HeldFileIsNeitherEmptiedNorTakenBySecondOpen) {
    for (const OpenMode second_mode : {OpenMode::write, OpenMode::append, OpenMode::read}) {
        TempDir dir;
        const std::string path = dir.file("testPRN");
        // Both opens happen in this process, so the lock has to belong to the opened channel; one
        // owned by the process would not make the second open wait.
        ChannelPtr first = opened_or_null(open_locked_file(path, OpenMode::write, [] {}));
        ASSERT_TRUE(first);
        ASSERT_TRUE(first->write("first run", 9));

        int notes = 0;
        std::string seen_while_busy;
        ChannelPtr second = opened_or_null(open_locked_file(path, second_mode, [&] {
            ++notes;
            // Reads by path without taking the lock. The nine bytes must already be in the file
            // although the first channel is still open, and a second open for writing must not
            // have emptied it.
            seen_while_busy = testing::read_file(path);
            EXPECT_TRUE(first->close());
        }));
        EXPECT_TRUE(second);
        EXPECT_EQ(notes, 1);
        EXPECT_EQ(seen_while_busy, "first run");
    }
}

TEST(LockedFile, WriteEmptiesAndAppendAddsOnceTheLockIsHeld) {
    TempDir dir;
    dir.write("testPRN", "left over");
    ChannelPtr append =
        opened_or_null(open_locked_file(dir.file("testPRN"), OpenMode::append, [] {}));
    ASSERT_TRUE(append);
    ASSERT_TRUE(append->write(" and more", 9));
    // The next open has a callback that releases nothing, so a lock still held here would leave it
    // waiting.
    ASSERT_TRUE(append->close());
    EXPECT_EQ(dir.read("testPRN"), "left over and more");

    ChannelPtr write =
        opened_or_null(open_locked_file(dir.file("testPRN"), OpenMode::write, [] {}));
    ASSERT_TRUE(write);
    ASSERT_TRUE(write->write("new", 3));
    ASSERT_TRUE(write->close());
    EXPECT_EQ(dir.read("testPRN"), "new");
}

TEST(LockedFile, ReadersShareTheLock) {
    TempDir dir;
    dir.write("oddPRN", "pages");
    int notes = 0;
    const auto note = [&] { ++notes; };
    ChannelPtr first = opened_or_null(open_locked_file(dir.file("oddPRN"), OpenMode::read, note));
    ChannelPtr second = opened_or_null(open_locked_file(dir.file("oddPRN"), OpenMode::read, note));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(notes, 0);
    // A writer waits for both readers.
    ChannelPtr writer = opened_or_null(open_locked_file(dir.file("oddPRN"), OpenMode::write, [&] {
        // Both readers have to go in this one call, since the count below allows no second note
        // for the reader that is left.
        ++notes;
        EXPECT_TRUE(first->close());
        EXPECT_TRUE(second->close());
    }));
    EXPECT_TRUE(writer);
    EXPECT_EQ(notes, 1);
}

TEST(LockedFile, SecondRunSaysOnceThatItWaitsThenGetsTheFileWhole) {
    TempDir dir;
    const std::string path = dir.file("testPRN");
    dir.write("testPRN", "first run's job");
    // Another run holds the file for a moment, writes its last bytes and ends.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    // Taken before the child starts, so the measured time includes its whole 300 ms sleep; the 250
    // ms limit below leaves some slack.
    const auto start = std::chrono::steady_clock::now();
    testing::ChildRun other_run([&] {
        ChannelPtr held = opened_or_null(open_locked_file(path, OpenMode::append, [] {}));
        if (!held || ::write(ready[1], "x", 1) != 1) return 1;
        std::this_thread::sleep_for(300ms);
        return held->write(" ends", 5) && held->close() ? 0 : 2;
    });
    char byte = 0;
    // Blocks until the child reports that it holds the lock; otherwise this run could take the
    // file first and never have to wait.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);

    int notes = 0;
    std::string seen_while_waiting;
    ChannelPtr mine = opened_or_null(open_locked_file(path, OpenMode::write, [&] {
        ++notes;
        seen_while_waiting = testing::read_file(path);
    }));
    EXPECT_EQ(other_run.exit_code(), 0);
    ::close(ready[0]);
    ::close(ready[1]);
    ASSERT_TRUE(mine);
    EXPECT_EQ(notes, 1);
    EXPECT_EQ(seen_while_waiting, "first run's job");
    EXPECT_GE(std::chrono::steady_clock::now() - start, 250ms);
    // The other run's file was whole when this one took it; emptying came after.
    EXPECT_EQ(dir.read("testPRN"), "");
}

}  // namespace
}  // namespace jetlist::platform
