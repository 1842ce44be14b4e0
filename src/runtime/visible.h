#pragma once

#include <string>
#include <string_view>

namespace jetlist::runtime {

// The text with every control byte shown the way a terminal user knows it: ESC as "^[",
// byte 1 as "^A", DEL as "^?". A name repeated to a terminal this way cannot drive it.
std::string visible_controls(std::string_view text);

}  // namespace jetlist::runtime
