#pragma once

#include <sys/types.h>

#include <string>

namespace jetlist::testing {

// The states of the processes in a process group as the system lists them ('R' running, 'S'
// sleeping, 'T' stopped, 'Z' ended but not yet collected, ...), one letter each; empty when
// the group has no process left.
std::string states_in_group(pid_t group);

// Whether a process of the group is still running or stopped: one that has ended but waits to
// be collected does not count.
bool group_has_live_process(pid_t group);

}  // namespace jetlist::testing
