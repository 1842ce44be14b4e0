#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "listing/job_settings.h"
#include "listing/page_geometry.h"
#include "listing/page_writer.h"
#include "platform/failure.h"
#include "runtime/text_stream.h"

namespace jetlist::printer {

class PdfDocument;

// The fonts a PDF job would print with: usable, or none that draws the Latin letters and
// digits (a machine with only an East Asian font prints them as boxes, and the job goes on).
enum class PdfFontsFound { usable, no_latin };

// Looks for the fonts of the settings' layout, before anything is opened for the job; why
// there are none that can be used.
platform::Expected<PdfFontsFound, platform::Failure> find_pdf_fonts(const JobSettings& settings);

// Where a PDF job's sheets go: all of them to one document, or with manual duplex the odd
// sheets to one and the even sheets to another.
struct PdfOutputs {
    runtime::TextStream& sheets;
    runtime::TextStream* even_sheets = nullptr;
};

// The pages of a listing as a PDF document: each printed line's text at its row and column,
// in UTF-8, on sheets of the paper and orientation the PCL job would print on.
class PdfWriter final : public PageWriter {
  public:
    // The document's date is the run's, in ISO 8601 (runtime::document_timestamp).
    PdfWriter(PdfOutputs outputs, const JobSettings& settings, const PageGeometry& geometry,
              std::string_view document_date);
    ~PdfWriter() override;

    [[nodiscard]] platform::Outcome begin_job() override;
    [[nodiscard]] platform::Outcome end_job() override;
    FileText begin_file(std::string_view name, TextEncoding encoding, ListingKind kind) override;
    [[nodiscard]] FileText text_form(TextEncoding encoding) const override;
    void write(std::string_view text) override;
    void emphasise(const Emphasis& emphasis) override { emphasis_ = emphasis; }
    void turn_page(PageTurn turn) override;
    void end_file(PageTurn turn) override { turn_page(turn); }

  private:
    PdfDocument& document();
    void begin_row();
    [[nodiscard]] std::string title() const;

    PdfOutputs outputs_;
    const JobSettings& settings_;
    PageGeometry geometry_;
    std::string document_date_;
    std::unique_ptr<PdfDocument> sheets_;
    std::unique_ptr<PdfDocument> even_sheets_;
    bool even_sheet_ = false;  // with manual duplex: the sheet under way is an even one
    PagePlace place_;          // of the page under way on its sheet
    int32_t row_ = 0;          // of the page under way, from its first header line
    // Where the next text goes on the row, in columns from the page's first: a column of the
    // grid, or with the proportional face where the pen stands.
    double column_ = 0;
    bool row_begun_ = false;  // text stands on the row under way
    Emphasis emphasis_;       // of the text written next
    // The files listed: the first one's name as its header shows it, and how many.
    std::string first_name_;
    std::size_t files_ = 0;
};

}  // namespace jetlist::printer
