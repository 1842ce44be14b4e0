#pragma once

#include "platform/failure.h"
#include "runtime/text_stream.h"

namespace jetlist::printer {

// Splits a job at its pages: every form feed begins a new page. Page 1 (the set-up bytes
// and the first page, which has no form feed) and every odd page go to odd_pages, every
// even page to even_pages, each with its opening form feed. The bytes after the job's last
// form feed are its closing bytes and go to neither side; a job with no form feed at all is
// page 1 alone. The job stream's failure when reading it failed.
[[nodiscard]] platform::Outcome split_pages(runtime::TextStream& job,
                                            runtime::TextStream& odd_pages,
                                            runtime::TextStream& even_pages);

}  // namespace jetlist::printer
