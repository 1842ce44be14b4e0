#pragma once

namespace jetlist::platform {

// A spooler or network printer that quits early must be a reported write failure, not a
// silent death of the run by SIGPIPE. False when the system refused.
[[nodiscard]] bool ignore_broken_pipes();

}  // namespace jetlist::platform
