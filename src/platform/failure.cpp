/*
 * Builds failures already wrapped as the error side of an Expected, so that a caller can return
 * one directly whatever value type its own result has.
 */
#include "platform/failure.h"

#include <cerrno>
#include <cstring>

namespace jetlist::platform {

Unexpected<Failure> system_failure(Action action, std::string name, int error_number) {
    return unexpected(
        Failure{action, std::move(name), std::strerror(error_number), error_number == ENOENT});
}

Unexpected<Failure> failure(Action action, std::string name, std::string reason) {
    return unexpected(Failure{action, std::move(name), std::move(reason)});
}

}  // namespace jetlist::platform
