#pragma once

#include "listing/job_settings.h"
#include "listing/page_geometry.h"
#include "runtime/text_stream.h"

namespace jetlist::printer {

// The odd pass of manual duplex: the odd pages as split, then the form feed that ejects the
// last of them. False when reading the pages failed.
[[nodiscard]] bool write_odd_pass(runtime::TextStream& odd_pages, runtime::TextStream& printer);

// The even pass, a job of its own to a spooler or a network printer, so framed again: the
// set-up, the even pages without their opening form feed (they start on the first sheet), the
// form feed that ejects the last of them, and the even pass's end of job. False when reading
// the pages failed.
[[nodiscard]] bool write_even_pass(runtime::TextStream& even_pages, runtime::TextStream& printer,
                                   const JobSettings& settings, const PageGeometry& geometry);

}  // namespace jetlist::printer
