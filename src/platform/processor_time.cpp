/*
 * Reads the calling thread's processor clock and joins its seconds and nanoseconds; a failed read
 * gives zero.
 */
#include "platform/processor_time.h"

#include <ctime>

namespace jetlist::platform {

std::chrono::nanoseconds processor_time() {
    struct timespec now {};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) != 0) return {};
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

}  // namespace jetlist::platform
