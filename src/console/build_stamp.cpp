#include "console/build_stamp.h"

namespace jetlist::console {

std::string build_date() {
    // The compiler writes a day below 10 with a blank in front ("Dec  6 2008"); the version
    // line wants its zero.
    std::string date = __DATE__;
    if (date.size() > 4 && date[4] == ' ') date[4] = '0';
    return date;
}

std::string build_time() {
    return __TIME__;
}

std::string_view program_version() {
    return JETLIST_VERSION;
}

}  // namespace jetlist::console
