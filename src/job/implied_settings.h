#pragma once

#include "job/run_io.h"
#include "listing/job_settings.h"

namespace jetlist {

// What the words say together, settled once all of them are read: an output file named
// "*.pdf" (any letter case) gets a PDF unless a page-language word chose the language, and a
// PDF without a paper word takes the system's paper. A PCL job keeps the paper it had.
void settle_implied_settings(JobSettings& settings, RunIo& io);

}  // namespace jetlist
