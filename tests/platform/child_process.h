#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>

namespace jetlist::testing {

// Runs body in a forked child, so that what it does to signals, descriptors and the process
// state stays there, while the test goes on. Start it from a test that runs no other thread:
// the child may allocate, and a lock another thread held at the fork would stay held in it.
// A child still running at the end of the scope is killed.
class ChildRun {
  public:
    explicit ChildRun(const std::function<int()>& body);
    ~ChildRun();
    ChildRun(const ChildRun&) = delete;
    ChildRun& operator=(const ChildRun&) = delete;

    // Its exit code (body's result); nothing when it did not exit within the limit (it is
    // then killed) or ended by a signal.
    std::optional<int> exit_code(std::chrono::milliseconds limit = std::chrono::seconds(10));

  private:
    pid_t pid_ = -1;
};

// The exit code of body run in a child, as ChildRun gives it.
std::optional<int> exit_code_in_child(const std::function<int()>& body,
                                      std::chrono::milliseconds limit = std::chrono::seconds(10));

}  // namespace jetlist::testing
