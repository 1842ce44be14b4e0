#pragma once

#include <string>

#include "platform/failure.h"

namespace jetlist::runtime {

// A failure as one sentence of a message: what was done, to what, and why. The name and the
// reason stand as they are given: a caller that shows them on a terminal makes their control
// bytes visible first.
std::string failure_text(const platform::Failure& failure);

}  // namespace jetlist::runtime
