#pragma once

#include "job/run.h"

namespace jetlist {

// The whole job of one run, from the option files to the end-of-job bytes; the run's exit
// status (-1 reaches the system as 255).
int run_job(Run& run);

// Sets up the run's streams and console from the process and runs the job.
int run_program(int argc, char** argv);

}  // namespace jetlist
