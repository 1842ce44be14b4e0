#include "job/driver.h"

#include <csignal>

#include "runtime/arguments.h"

namespace jetlist {

int run_job(Run& run) { return run.arguments.size() > 1 ? 0 : 0; }

int run_program(int argc, char** argv) {
    // A spooler that quits early must be a reported failure, not a silent death.
    std::signal(SIGPIPE, SIG_IGN);
    Run run;
    run.arguments = runtime::expand_arguments(argc, argv);
    run.standard_output = runtime::standard_stream(1);
    run.standard_error = runtime::standard_stream(2);
    auto console = console::open_console(run.standard_error);
    run.console = console.get();
    const int status = run_job(run);
    runtime::close_stream(run.standard_output);
    runtime::close_stream(run.standard_error);
    return status;
}

}  // namespace jetlist
