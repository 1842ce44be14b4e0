/*
 * Wraps getenv so that callers get their own string or nothing.
 */
#include "platform/environment.h"

#include <cstdlib>

namespace jetlist::platform {

std::optional<std::string> environment_value(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    if (value == nullptr || *value == '\0') return std::nullopt;
    // Copied because a later setenv or putenv may invalidate getenv's pointer.
    return std::string(value);
}

}  // namespace jetlist::platform
