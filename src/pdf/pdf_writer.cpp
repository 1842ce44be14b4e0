#include "pdf/pdf_writer.h"

#include <optional>
#include <string_view>

#include "listing/greenbar.h"
#include "listing/page_geometry.h"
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
        if (fonts->glyph(static_cast<char32_t>(letter)).index == 0) return PdfFontsFound::no_latin;
    }
    return PdfFontsFound::usable;
}

PdfWriter::PdfWriter(PdfOutputs outputs, const JobSettings& settings, const PageGeometry& geometry,
                     std::string_view document_date)
    : outputs_(outputs), settings_(settings), geometry_(geometry), document_date_(document_date) {}

PdfWriter::~PdfWriter() = default;

platform::Outcome PdfWriter::begin_job() {
    auto sheets = open_document(settings_, outputs_.sheets, document_date_);
    if (outputs_.even_sheets != nullptr) {
        auto even_sheets = open_document(settings_, *outputs_.even_sheets, document_date_);
        if (!even_sheets) return platform::unexpected(even_sheets.error());
        even_sheets_ = std::move(*even_sheets);
        set_left_margin(*even_sheets_);
    }
    if (!sheets) return platform::unexpected(sheets.error());
    sheets_ = std::move(*sheets);
    set_left_margin(*sheets_);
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
// named as the header names the file.
FileText PdfWriter::begin_file(std::string_view name, TextEncoding encoding) {
    FileText text = open_pdf_text(encoding, settings_);
    const std::string shown = runtime::visible_controls(header_text(text, name));
    document().add_bookmark(shown);
    if (files_++ == 0) first_name_ = shown;
    return text;
}

PdfDocument& PdfWriter::document() {
    return even_sheet_ && even_sheets_ ? *even_sheets_ : *sheets_;
}

void PdfWriter::write(std::string_view text) {
    while (!text.empty()) {
        const std::size_t line_end = text.find(kLineEnd);
        if (line_end != 0 && !row_begun_) begin_row();
        column_ =
            document().show(row_, half_start_ + column_, text.substr(0, line_end), emphasis_) -
            half_start_;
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
        document().shade(row_, half_start_, *band);
    }
}

void PdfWriter::turn_page(PageTurn turn) {
    row_ = 0;
    row_begun_ = false;
    column_ = 0;
    if (turn == PageTurn::to_right_half) {
        half_start_ = right_half_start(geometry_.chars_per_line);
        document().set_right_margin(right_half_end(geometry_.chars_per_line));
        return;
    }
    half_start_ = 0;
    document().end_sheet();
    even_sheet_ = !even_sheet_;
    set_left_margin(document());
}

// A sheet begins with its left half's margin two-up; a one-up page ends at the edge of the
// printer's logical page.
void PdfWriter::set_left_margin(PdfDocument& document) const {
    if (pages_share_sheet(settings_)) {
        document.set_right_margin(left_half_end(geometry_.chars_per_line));
    }
}

}  // namespace jetlist::printer
