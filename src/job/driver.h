#pragma once

#include <string>
#include <vector>

#include "job/run_io.h"

namespace jetlist {

// The whole job of one run, from the option files to the end of the job, on the run's input
// and output. The arguments are program_path, then the words. The run's exit status: 0, or
// -1 (which reaches the system as 255).
int run_job(const std::vector<std::string>& arguments, RunIo& io);

// Runs the job on the process's own input and output.
int run_program(int argc, char** argv);

}  // namespace jetlist
