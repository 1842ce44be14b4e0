/*
 * Gives a PDF run its way into the PDF writer: the exported entry makes a stateless object that
 * passes the font search and the making of a writer on.
 */
#include "pdf/pdf_support.h"

namespace jetlist::printer {

namespace {

class ModulePdfSupport final : public PdfSupport {
  public:
    platform::Expected<PdfFontsFound, platform::Failure> find_fonts(
        const JobSettings& settings) override {
        return find_pdf_fonts(settings);
    }
    std::unique_ptr<PageWriter> writer(PdfOutputs outputs, const JobSettings& settings,
                                       const PageGeometry& geometry,
                                       std::string_view document_date) override {
        return std::make_unique<PdfWriter>(outputs, settings, geometry, document_date);
    }
};

}  // namespace

}  // namespace jetlist::printer

// The module's entry, found by its name.
extern "C" jetlist::printer::PdfSupport* jetlist_pdf_support() {
    // release hands the object over as a plain pointer, so the caller must delete it.
    return std::make_unique<jetlist::printer::ModulePdfSupport>().release();
}
