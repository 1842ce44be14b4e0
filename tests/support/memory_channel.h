#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "runtime/text_stream.h"

namespace jetlist::testing {

// A stream that reads the given bytes, at most chunk of them per system read; with
// fail_at_end the read after the last byte fails instead of reporting the end.
runtime::TextStream memory_reader(std::string bytes, std::size_t chunk = std::string::npos,
                                  bool fail_at_end = false);

// A stream that collects everything handed over in sink.
runtime::TextStream memory_writer(std::shared_ptr<std::string> sink);

}  // namespace jetlist::testing
