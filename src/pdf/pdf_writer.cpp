#include "pdf/pdf_writer.h"

#include <optional>
#include <string_view>

#include "listing/greenbar.h"
#include "listing/page_geometry.h"
#include "listing/sheet_layout.h"
#include "pdf/pdf_document.h"
#include "pdf/pdf_fonts.h"
#include "pdf/pdf_layout.h"
#include "pdf/pdf_text.h"
#include "runtime/format.h"
#include "runtime/visible.h"

namespace jetlist::printer {

namespace {

// The title of a document of several files, after the first one's name: how many more.
constexpr std::string_view kSeveralFilesTitleFormat = "%s and %d more";

// The characters that any listing of Latin text needs.
constexpr std::string_view kLatinSample =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

platform::Expected<std::unique_ptr<PdfDocument>, platform::Failure> open_document(
    const JobSettings& settings, runtime::TextStream& stream, std::string_view date) {
    PdfDocument::Opened document =
        PdfDocument::open(pdf_layout(settings), stream, {date, std::nullopt});
    if (!document) return platform::unexpected(document.error());
    return std::make_unique<PdfDocument>(std::move(*document));
}

}  // namespace

platform::Expected<PdfFontsFound, platform::Failure> find_pdf_fonts(const JobSettings& settings) {
    platform::Expected<PdfFonts, platform::Failure> fonts = PdfFonts::open(pdf_layout(settings));
    if (!fonts) return platform::unexpected(fonts.error());
    for (const char letter : kLatinSample) {
        // Index 0 is the font's missing glyph, so one letter or digit without a glyph is enough
        // for no_latin.
        if (fonts->glyph(static_cast<char32_t>(letter)).index == 0) return PdfFontsFound::no_latin;
    }
    return PdfFontsFound::usable;
}

PdfWriter::PdfWriter(PdfOutputs outputs, const JobSettings& settings, const PageGeometry& geometry,
                     std::string_view document_date)
    : outputs_(outputs),
      settings_(settings),
      geometry_(geometry),
      document_date_(document_date),
      place_(first_page_place(settings.pages_per_sheet, geometry)) {}

// Defined here because the header only declares PdfDocument, and the unique_ptr members need the
// complete type to delete it.
PdfWriter::~PdfWriter() = default;

platform::Outcome PdfWriter::begin_job() {
    auto sheets = open_document(settings_, outputs_.sheets, document_date_);
    if (outputs_.even_sheets != nullptr) {
        auto even_sheets = open_document(settings_, *outputs_.even_sheets, document_date_);
        if (!even_sheets) return platform::unexpected(even_sheets.error());
        even_sheets_ = std::move(*even_sheets);
        even_sheets_->set_right_margin(place_.right_margin);
    }
    if (!sheets) return platform::unexpected(sheets.error());
    sheets_ = std::move(*sheets);
    sheets_->set_right_margin(place_.right_margin);
    return platform::Done{};
}

// What a viewer's title bar shows: the file's name, or the first one's and how many follow.
std::string PdfWriter::title() const {
    if (files_ < 2) return first_name_;
    return runtime::format(kSeveralFilesTitleFormat,
                           {first_name_, static_cast<int64_t>(files_ - 1)});
}

// Both documents are finished even when the first fails; the first failure is the job's.
platform::Outcome PdfWriter::end_job() {
    if (files_ > 0) {
        sheets_->set_title(title());
        if (even_sheets_) even_sheets_->set_title(title());
    }
    platform::Outcome finished = sheets_->finish();
    if (even_sheets_) {
        platform::Outcome even_finished = even_sheets_->finish();
        if (finished) finished = std::move(even_finished);
    }
    return finished;
}

// A file begins on a sheet of its own: the bookmark to it goes to that sheet's document,
// named as the header names the file. The contents have a bookmark too, and the title names
// the files.
FileText PdfWriter::begin_file(std::string_view name, TextEncoding encoding, ListingKind kind) {
    FileText text = text_form(encoding);
    const std::string shown = runtime::visible_controls(header_text(text, name));
    document().add_bookmark(shown);
    if (kind == ListingKind::file && files_++ == 0) first_name_ = shown;
    return text;
}

FileText PdfWriter::text_form(TextEncoding encoding) const {
    return open_pdf_text(encoding, settings_);
}

PdfDocument& PdfWriter::document() {
    // even_sheet_ flips with a single output too, so the pointer is tested as well; all sheets
    // then go to sheets_.
    return even_sheet_ && even_sheets_ ? *even_sheets_ : *sheets_;
}

void PdfWriter::write(std::string_view text) {
    while (!text.empty()) {
        const std::size_t line_end = text.find(kLineEnd);
        if (line_end != 0 && !row_begun_) begin_row();
        column_ = document().show(place_.row + row_, place_.column + column_,
                                  text.substr(0, line_end), emphasis_) -
                  place_.column;
        if (line_end == std::string_view::npos) return;
        ++row_;
        row_begun_ = false;
        column_ = 0;
        emphasis_ = {};
        text.remove_prefix(line_end + 1);
    }
}

// A shaded band is filled before the text of its first row.
void PdfWriter::begin_row() {
    row_begun_ = true;
    if (!settings_.greenbar) return;
    if (const std::optional<ShadedBand> band = shaded_band(row_, settings_, geometry_)) {
        document().shade(place_.row + row_, place_.column, *band);
    }
}

void PdfWriter::turn_page(PageTurn turn) {
    row_ = 0;
    row_begun_ = false;
    column_ = 0;
    if (turn.new_sheet) {
        document().end_sheet();
        even_sheet_ = !even_sheet_;
    }
    place_ = turn.to;
    document().set_right_margin(place_.right_margin);
}

}  // namespace jetlist::printer
