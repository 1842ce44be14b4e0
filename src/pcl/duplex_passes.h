#pragma once

#include "listing/job_settings.h"
#include "listing/page_geometry.h"
#include "platform/failure.h"
#include "runtime/text_stream.h"

namespace jetlist::printer {

// The odd pass of manual duplex: the odd pages as split, then the form feed that ejects the
// last of them. The pages stream's failure when reading them failed.
[[nodiscard]] platform::Outcome write_odd_pass(runtime::TextStream& odd_pages,
                                               runtime::TextStream& printer);

// The even pass, a job of its own to a spooler or a network printer, so framed again: the
// set-up, the even pages without their opening form feed (they start on the first sheet), the
// form feed that ejects the last of them, and the even pass's end of job. The pages stream's
// failure when reading them failed.
[[nodiscard]] platform::Outcome write_even_pass(runtime::TextStream& even_pages,
                                                runtime::TextStream& printer,
                                                const JobSettings& settings,
                                                const PageGeometry& geometry);

}  // namespace jetlist::printer
