#pragma once

namespace jetlist::cups_filter {

// A print job as the scheduler hands it to a filter: argv is the queue, the job's id, user,
// title, copies and options, and the document's file (standard input without it). The
// listing goes to standard output as one PDF copy (the scheduler makes the copies), the
// messages to standard error as "ERROR: " and "INFO: " lines. 0 when the job printed, 1
// when it failed.
int run_filter(int argc, char** argv);

}  // namespace jetlist::cups_filter
