#pragma once

#include <cstdint>

namespace jetlist::platform {

struct LocalTime {
    int year;     // the full year
    int month;    // 0 to 11
    int day;      // 1 to 31
    int weekday;  // 0 (Sunday) to 6
    int hour, minute, second;
};

// The time of the run: SOURCE_DATE_EPOCH when it holds a number (reproducible output),
// else the clock.
int64_t run_time();

// The broken-down local time (TZ honoured).
LocalTime local_time(int64_t seconds_since_epoch);

}  // namespace jetlist::platform
