#pragma once

#include <string_view>

#include "listing/job_settings.h"
#include "listing/text_form.h"

namespace jetlist::printer {

// The character set an 8-bit file is read in when no symbol-set word names one: the Windows
// form of Latin 1, which holds the letters and signs of most Western text.
inline constexpr std::string_view kDefaultEightBitCharset = "CP1252";

// The conversion for a file of that encoding into UTF-8 laid on a grid of cells, for a page
// writer that takes every character as it is: UTF-8 text stays (a byte that is no part of a
// character becomes "?"), 8-bit text is read in the symbol-set word's character set. A
// character set that this system cannot convert leaves the text unconverted (a byte that is no
// part of a UTF-8 character shows as U+FFFD): that is the result, not a failure to report (the C
// library's iconv has every character set the symbol-set table names).
FileText open_pdf_text(TextEncoding encoding, const JobSettings& settings);

}  // namespace jetlist::printer
