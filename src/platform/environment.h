#pragma once

#include <optional>
#include <string>

namespace jetlist::platform {

// The value of an environment variable; nothing when it is unset or empty (an empty value
// counts as unset, as the shell's ${NAME:-...} takes it).
std::optional<std::string> environment_value(const std::string& name);

}  // namespace jetlist::platform
