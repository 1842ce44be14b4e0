#pragma once

#include <string>
#include <vector>

#include "console/console.h"
#include "job/settings.h"
#include "platform/destination.h"
#include "runtime/text_stream.h"

namespace jetlist {

// Everything one run owns: its words, its settings, its streams and its console.
struct Run {
    std::vector<std::string> arguments;  // program_path first, then the words
    JobSettings settings;
    std::string header_timestamp;  // the same on every page of the run
    runtime::TextStream standard_output;
    runtime::TextStream standard_error;
    console::Console* console = nullptr;
    platform::OpenedDestinations destinations;
};

}  // namespace jetlist
