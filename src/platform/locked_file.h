#pragma once

#include <functional>
#include <string>

#include "platform/channel.h"
#include "platform/failure.h"

namespace jetlist::platform {

// Opens a file of the run's own (the output file, a work file) under an advisory lock that
// lasts until the channel is closed: an exclusive one for write and append, a shared one for
// read. The file is created when missing but emptied (write) only once the lock is held, so
// that a second run never empties the file of a first one that still writes it. When another
// run holds the file, on_busy is called once (to say that the run waits) and the open waits
// for it; an interrupted run stops waiting and fails.
OpenResult open_locked_file(const std::string& path, OpenMode mode,
                            const std::function<void()>& on_busy);

}  // namespace jetlist::platform
