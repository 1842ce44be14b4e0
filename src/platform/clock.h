#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/failure.h"

namespace jetlist::platform {

struct LocalTime {
    int year;     // the full year
    int month;    // 0 to 11
    int day;      // 1 to 31
    int weekday;  // 0 (Sunday) to 6
    int hour, minute, second;
    int64_t utc_offset;  // seconds east of UTC
};

// The variable that fixes the time of a run, for output that is the same on every run.
inline constexpr const char* kSourceDateVariable = "SOURCE_DATE_EPOCH";
// The last second a header can show: 9999-12-31 23:59:59 UTC.
inline constexpr int64_t kLatestSourceDate = 253402300799;
// What a run time that cannot be read is named by, and why a value of the variable is not one.
inline constexpr std::string_view kClockName = "the clock";
inline constexpr std::string_view kBadSourceDateReason = "not a number of seconds";

// The time of the run: SOURCE_DATE_EPOCH when it is set and not empty, else the clock (an
// empty value counts as unset, as the shell's ${SOURCE_DATE_EPOCH:-...} takes it). It fails
// to decode, named by the value as it stands, when that is anything but decimal digits for 0
// to kLatestSourceDate; to read when the system has no time to give (kClockName).
Expected<int64_t, Failure> run_time();

// The broken-down local time (TZ honoured).
LocalTime local_time(int64_t seconds_since_epoch);

}  // namespace jetlist::platform
