#include "platform/clock.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>

namespace jetlist::platform {

int64_t run_time() {
    if (const char* fixed = std::getenv("SOURCE_DATE_EPOCH"); fixed != nullptr && *fixed != '\0') {
        char* end = nullptr;
        errno = 0;
        const long long value = std::strtoll(fixed, &end, 10);
        if (errno == 0 && *end == '\0') return value;
    }
    return static_cast<int64_t>(std::time(nullptr));
}

LocalTime local_time(int64_t seconds_since_epoch) {
    const std::time_t moment = static_cast<std::time_t>(seconds_since_epoch);
    std::tm parts{};
    if (localtime_r(&moment, &parts) == nullptr) {
        const std::time_t start = 0;
        gmtime_r(&start, &parts);
    }
    return {parts.tm_year + 1900, parts.tm_mon, parts.tm_mday, parts.tm_wday,
            parts.tm_hour,        parts.tm_min, parts.tm_sec};
}

}  // namespace jetlist::platform
