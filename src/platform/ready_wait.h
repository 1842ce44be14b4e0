#pragma once

#include "platform/interruption.h"

namespace jetlist::platform {

enum class Readiness {
    ready,        // the descriptor is ready, or has hung up or failed: the next call tells
    none,         // the time ran out
    failed,       // the wait itself failed
    interrupted,  // an interrupting signal arrived since the watch began
};

// Waits until the descriptor is ready for the poll events, or timeout_ms has passed (negative:
// no limit). The interrupting signals stay blocked everywhere but inside the wait itself, so
// one that arrives just before it is seen and cannot leave the run blocked. Other signals do
// not end the wait early.
Readiness wait_until_ready(int fd, short events, int timeout_ms, const InterruptionWatch& watch);

}  // namespace jetlist::platform
