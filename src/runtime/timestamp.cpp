/*
 * Turns a moment in epoch seconds into local date and time text. Both forms split the moment with
 * platform::local_time and lay out the fields with format(). The header form looks up English day
 * and month names; the document form is numeric and ends with the UTC offset taken from the same
 * split.
 */
#include "runtime/timestamp.h"

#include "platform/clock.h"
#include "runtime/format.h"

namespace jetlist::runtime {

namespace {

constexpr std::string_view kTimestampFormat = "%s %s %02d %02d:%02d:%02d %4d";
constexpr std::string_view kDocumentFormat = "%04d-%02d-%02dT%02d:%02d:%02d";
constexpr std::string_view kUtcZone = "Z";
constexpr std::string_view kZoneFormat = "%s%02d:%02d";
constexpr int64_t kSecondsPerMinute = 60;
constexpr int64_t kMinutesPerHour = 60;

// The zone of a local time after it: "Z" for UTC, else "+01:00" or "-05:00".
std::string zone(int64_t utc_offset) {
    if (utc_offset == 0) return std::string(kUtcZone);
    // The sign is kept apart so that quotient and remainder are never negative: -12600 seconds
    // give 210 minutes, printed as "-03:30".
    const int64_t minutes = (utc_offset < 0 ? -utc_offset : utc_offset) / kSecondsPerMinute;
    return format(kZoneFormat, {utc_offset < 0 ? "-" : "+", minutes / kMinutesPerHour,
                                minutes % kMinutesPerHour});
}
constexpr std::string_view kDayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::string_view kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

std::string header_timestamp(int64_t seconds_since_epoch) {
    const platform::LocalTime t = platform::local_time(seconds_since_epoch);
    return format(kTimestampFormat,
                  {kDayNames[t.weekday], kMonthNames[t.month], int64_t{t.day}, int64_t{t.hour},
                   int64_t{t.minute}, int64_t{t.second}, int64_t{t.year}});
}

std::string document_timestamp(int64_t seconds_since_epoch) {
    const platform::LocalTime t = platform::local_time(seconds_since_epoch);
    // The month counts from 0, as the name table needs it, so the numeric form adds 1: January
    // prints as "01".
    return format(kDocumentFormat, {int64_t{t.year}, int64_t{t.month} + 1, int64_t{t.day},
                                    int64_t{t.hour}, int64_t{t.minute}, int64_t{t.second}}) +
           zone(t.utc_offset);
}

}  // namespace jetlist::runtime
