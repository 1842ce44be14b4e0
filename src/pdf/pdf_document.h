#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "listing/greenbar.h"
#include "listing/page_writer.h"
#include "pdf/pdf_layout.h"
#include "platform/failure.h"
#include "runtime/text_stream.h"

namespace jetlist::printer {

// What a document says about itself.
struct PdfInfo {
    // ISO 8601, "1998-01-05T09:07:03Z": the run's date, so that a run gives the same bytes
    // again; empty (or not a date) for none.
    std::string_view creation_date;
    std::optional<std::string_view> title;  // bytes that are not UTF-8 show as U+FFFD
};

// A PDF written sheet by sheet to a stream, every sheet of the layout's size. Text is laid
// on the layout's grid: each character in its own column whatever its font's advance, a
// wide East Asian one in two (each glyph advancing by the columns it fills, so that a reader
// takes a row of them for one word), a combining mark on the character before it. With the
// proportional face a text runs on with the face's own advances from its column, and a
// space moves by a column, as the printer moves it. The text stays searchable. A finished
// sheet is written out and not kept.
class PdfDocument {
  public:
    using Opened = platform::Expected<PdfDocument, platform::Failure>;
    // A document on the stream, which outlives it and stays where it is; the stream is made
    // to carry its bytes as they are. The fonts' failure when fontconfig finds no font or
    // FreeType cannot read it; nothing is reported.
    static Opened open(const PdfLayout& layout, runtime::TextStream& stream, const PdfInfo& info);

    PdfDocument(PdfDocument&& other) noexcept;
    PdfDocument& operator=(PdfDocument&& other) noexcept;
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;
    // A document not finished is finished here, its outcome lost.
    ~PdfDocument();

    // Puts well-formed UTF-8 text, without control characters, on the current sheet from
    // the column of the row on, standing out as the emphasis says: in the face of the
    // layout's weight and slant made bold or oblique, in its colour, underlined from its
    // first glyph to the pen after its last. Blanks at either end are not underlined. A
    // glyph whose origin lies at or past the right margin is not drawn. Returns the column
    // where the pen stands after the text: with the proportional face, the text that
    // follows on the row goes on from there, as the printer's pen does.
    double show(int32_t row, double column, std::string_view utf8, const Emphasis& emphasis = {});

    // The right margin of the page under way: the right edge of the column of the sheet;
    // none for the right edge of the printer's logical page, where a one-up page ends.
    void set_right_margin(std::optional<int32_t> column);

    // Fills the shaded band pale behind the text shown after it: its left edge at the
    // column, its top above the row's baseline.
    void shade(int32_t row, int32_t column, const ShadedBand& band);

    // A bookmark in the document's outline, after those before it: the title and the sheet
    // under way, where a part of the document begins.
    void add_bookmark(std::string_view title);

    // The document's title, in place of the one it was opened with.
    void set_title(std::string_view title);

    // The current sheet is complete: it is written out, even with nothing shown on it.
    void end_sheet();

    // Ends the document: its fonts, subset to the glyphs shown, its outline, what it says
    // about itself, and its cross-reference table; flushes the stream. The stream's failure, else
    // why a stream could not be deflated, else which font could not be subset. A sheet shown on and
    // not ended is ended first; a document without a sheet gets one empty page.
    [[nodiscard]] platform::Outcome finish();

    // Defined in the source file only.
    struct Document;

  private:
    explicit PdfDocument(std::unique_ptr<Document> document);

    std::unique_ptr<Document> document_;
};

}  // namespace jetlist::printer
