#pragma once

#include <chrono>

namespace jetlist::platform {

// The processor time the calling thread has used: work done, which a busy machine does not
// stretch as it stretches the time on the wall.
std::chrono::nanoseconds processor_time();

}  // namespace jetlist::platform
