#pragma once

#include <optional>
#include <string>

namespace jetlist::platform {

// The value of a variable of the process's environment; nothing when it is unset.
std::optional<std::string> environment_variable(const std::string& name);

}  // namespace jetlist::platform
