#pragma once

#include "platform/channel.h"

namespace jetlist::platform {

// A file of the run's own that no name reaches, open for writing and reading, in TMPDIR (or
// /tmp): the system removes it when the run ends, however it ends. The directory and the
// system's reason when none can be made.
OpenResult open_scratch_file();

}  // namespace jetlist::platform
