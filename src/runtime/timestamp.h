#pragma once

#include <cstdint>
#include <string>

namespace jetlist::runtime {

// The local date and time of the run as the page headers show it, without a line end:
// "Mon Jan 05 09:07:03 1998".
std::string header_timestamp(int64_t seconds_since_epoch);

}  // namespace jetlist::runtime
