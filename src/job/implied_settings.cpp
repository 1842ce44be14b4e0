/*
 * Derives settings from the words taken together; the language comes first because the paper step
 * tests it, so a PDF implied by the file name gets the system's paper too.
 */
#include "job/implied_settings.h"

#include <string_view>

#include "job/system_paper.h"
#include "platform/ascii.h"

namespace jetlist {

namespace {

constexpr std::string_view kPdfExtension = ".pdf";

bool names_pdf_file(const std::string& file) {
    const std::string_view name = file;
    // The length test keeps the subtraction from wrapping, and a bare ".pdf" doesn't count.
    return name.size() > kPdfExtension.size() &&
           platform::equal_ignoring_case(name.substr(name.size() - kPdfExtension.size()),
                                         kPdfExtension);
}

}  // namespace

void settle_implied_settings(JobSettings& settings, RunIo& io) {
    if (!settings.page_language_chosen && settings.output_file &&
        names_pdf_file(*settings.output_file)) {
        settings.page_language = PageLanguage::pdf;
    }
    if (settings.page_language == PageLanguage::pdf && !settings.paper_chosen) {
        settings.paper = system_paper(io);
    }
}

}  // namespace jetlist
