/*
 * Makes the error side of an OpenResult, its reason either the system's text for an error number
 * or words the caller gives.
 */
#include "platform/open_failure.h"

#include <cerrno>
#include <cstring>

namespace jetlist::platform {

Unexpected<OpenFailure> system_failure(std::string target, int error_number) {
    return unexpected(
        OpenFailure{std::move(target), std::strerror(error_number), error_number == ENOENT});
}

Unexpected<OpenFailure> open_failure(std::string target, std::string reason) {
    return unexpected(OpenFailure{std::move(target), std::move(reason)});
}

}  // namespace jetlist::platform
