#pragma once

#include "listing/job_settings.h"
#include "listing/text_form.h"

namespace jetlist::printer {

// The conversion for a file of that encoding into the printer's symbol set. A UTF-8 file
// whose character set has no converter on this system goes as bytes, as a printer without
// the conversion takes it: that is the result, not a failure to report. The character sets
// are those of the symbol-set table, which the C library's iconv always has; only a system
// without its converters lacks one.
FileText open_pcl_text(TextEncoding encoding, const JobSettings& settings);

}  // namespace jetlist::printer
