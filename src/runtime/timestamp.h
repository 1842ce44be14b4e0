#pragma once

#include <cstdint>
#include <string>

namespace jetlist::runtime {

// The local date and time of the run as the page headers show it, without a line end:
// "Mon Jan 05 09:07:03 1998".
std::string header_timestamp(int64_t seconds_since_epoch);

// The same moment as a document's date, ISO 8601 in local time with its zone:
// "1998-01-05T09:07:03Z", "1998-01-05T04:07:03-05:00".
std::string document_timestamp(int64_t seconds_since_epoch);

}  // namespace jetlist::runtime
