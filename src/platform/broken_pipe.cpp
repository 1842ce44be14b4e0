/*
 * Ignores SIGPIPE for the whole process, so writing to a closed pipe returns EPIPE.
 */
#include "platform/broken_pipe.h"

#include <csignal>

namespace jetlist::platform {

bool ignore_broken_pipes() {
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    return sigemptyset(&action.sa_mask) == 0 && sigaction(SIGPIPE, &action, nullptr) == 0;
}

}  // namespace jetlist::platform
