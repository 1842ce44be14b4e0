#include "platform/broken_pipe.h"

#include <csignal>

namespace jetlist::platform {

void ignore_broken_pipes() {
    std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace jetlist::platform
