#pragma once

#include <chrono>
#include <functional>
#include <optional>

namespace jetlist::testing {

// Runs body in a forked child, so that what it does to signals, descriptors and the process
// state stays there. Its exit code (body's result); nothing when it did not exit within the
// limit (it is then killed) or ended by a signal.
std::optional<int> exit_code_in_child(const std::function<int()>& body,
                                      std::chrono::milliseconds limit = std::chrono::seconds(10));

}  // namespace jetlist::testing
