/*
 * Settles what time a run has, as seconds since 1970 from an environment variable or else the
 * system clock, and splits such a count into local calendar fields. It caches nothing, so each
 * run_time call looks at the variable again.
 */
#include "platform/clock.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string_view>

#include "platform/ascii.h"

namespace jetlist::platform {

namespace {

constexpr int64_t kDecimalBase = 10;

// Decimal digits only, no sign or blank, up to kLatestSourceDate.
std::optional<int64_t> source_date(std::string_view text) {
    if (text.empty()) return std::nullopt;
    int64_t value = 0;
    for (const char digit : text) {
        if (!is_ascii_digit(digit)) return std::nullopt;
        value = value * kDecimalBase + (digit - '0');
        // Tested after every digit, so value is at most 253402300799 before the next
        // multiplication and int64_t cannot overflow, however long the text is.
        if (value > kLatestSourceDate) return std::nullopt;
    }
    return value;
}

}  // namespace

Expected<int64_t, Failure> run_time() {
    const char* fixed = std::getenv(kSourceDateVariable);
    if (fixed == nullptr || *fixed == '\0') {
        timespec now{};
        if (::clock_gettime(CLOCK_REALTIME, &now) != 0) {
            return system_failure(Action::read, std::string(kClockName), errno);
        }
        return static_cast<int64_t>(now.tv_sec);
    }
    if (const std::optional<int64_t> value = source_date(fixed)) return *value;
    return failure(Action::decode, fixed, std::string(kBadSourceDateReason));
}

LocalTime local_time(int64_t seconds_since_epoch) {
    const std::time_t moment = static_cast<std::time_t>(seconds_since_epoch);
    std::tm parts{};
    // Fails when the year does not fit tm_year; the fields then hold 1970-01-01 00:00:00 UTC.
    if (localtime_r(&moment, &parts) == nullptr) {
        const std::time_t start = 0;
        gmtime_r(&start, &parts);
    }
    // tm_year counts from 1900, so 124 gives 2024; tm_mon stays zero-based.
    return {parts.tm_year + 1900, parts.tm_mon, parts.tm_mday, parts.tm_wday,
            parts.tm_hour,        parts.tm_min, parts.tm_sec,  int64_t{parts.tm_gmtoff}};
}

}  // namespace jetlist::platform
