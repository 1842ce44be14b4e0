#pragma once

#include <memory>
#include <string_view>

#include "listing/job_settings.h"
#include "listing/page_geometry.h"
#include "listing/page_writer.h"
#include "pdf/pdf_writer.h"

namespace jetlist::printer {

// What a PDF job asks of the PDF writer. The writer and the font, shaping and compression
// libraries under it come in a module of their own that only a PDF run loads: a PCL run
// starts as small and as fast as without them.
class PdfSupport {
  public:
    virtual ~PdfSupport() = default;
    // find_pdf_fonts: before anything is opened for the job.
    virtual platform::Expected<PdfFontsFound, platform::Failure> find_fonts(
        const JobSettings& settings) = 0;
    // A PdfWriter, which the module's code serves: it must end before the module is unloaded.
    virtual std::unique_ptr<PageWriter> writer(PdfOutputs outputs, const JobSettings& settings,
                                               const PageGeometry& geometry,
                                               std::string_view document_date) = 0;
};

// The entry of the module that holds the PDF writer, owned by the caller.
using PdfSupportEntry = PdfSupport* (*)();
inline constexpr const char* kPdfSupportEntry = "jetlist_pdf_support";
inline constexpr std::string_view kPdfModuleName = "jetlist-pdf.so";

}  // namespace jetlist::printer
