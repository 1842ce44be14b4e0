#include "printer/pdf_document.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <string>
#include <utility>
#include <vector>

#include "printer/pdf_fonts.h"
#include "runtime/utf8.h"

namespace jetlist::printer {

namespace {

constexpr char32_t kSpace = U' ';
constexpr std::string_view kReplacementCharacter = "\xef\xbf\xbd";
// A run of one font is drawn at this many glyphs at the latest, so a sheet of very long
// texts keeps no more.
constexpr std::size_t kLongestRun = std::size_t{1} << 16;

struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDeleter {
    void operator()(cairo_t* context) const { cairo_destroy(context); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using ContextPtr = std::unique_ptr<cairo_t, ContextDeleter>;

cairo_status_t write_to_stream(void* closure, const unsigned char* data, unsigned int length) {
    auto* stream = static_cast<runtime::TextStream*>(closure);
    stream->write(std::string_view(reinterpret_cast<const char*>(data), length));
    return stream->failed() ? CAIRO_STATUS_WRITE_ERROR : CAIRO_STATUS_SUCCESS;
}

// The text with every byte that begins no well-formed character replaced by U+FFFD.
std::string well_formed(std::string_view text) {
    std::string out;
    while (!text.empty()) {
        const std::size_t good = runtime::well_formed_prefix_length(text);
        out += text.substr(0, good);
        text.remove_prefix(good);
        if (text.empty()) break;
        out += kReplacementCharacter;
        text.remove_prefix(1);
    }
    return out;
}

// The next character of well-formed text, which it takes off.
char32_t next_character(std::string_view& text) {
    const auto lead = static_cast<unsigned char>(text.front());
    if (lead < runtime::kFirstNonAsciiByte) {
        text.remove_prefix(1);
        return lead;
    }
    const runtime::DecodedCharacter decoded = runtime::decode_character(text);
    if (decoded.status != runtime::DecodedCharacter::Status::complete) {
        text.remove_prefix(1);
        return U'\uFFFD';
    }
    text.remove_prefix(decoded.length);
    return decoded.code_point;
}

}  // namespace

struct PdfDocument::Document {
    Document(const PdfLayout& sheet_layout, PdfFonts&& faces, runtime::TextStream& output,
             SurfacePtr pdf)
        : layout(sheet_layout),
          fonts(std::move(faces)),
          stream(&output),
          surface(std::move(pdf)),
          context(cairo_create(surface.get())) {}

    PdfLayout layout;
    PdfFonts fonts;
    runtime::TextStream* stream;
    SurfacePtr surface;
    ContextPtr context;
    // Glyphs shown and not yet drawn, all of one font: a run is drawn by one call.
    std::vector<cairo_glyph_t> run;
    std::size_t run_font = 0;
    std::optional<std::size_t> context_font;
};

namespace {

using Document = PdfDocument::Document;

void use_font(Document& document, std::size_t font) {
    if (document.context_font == font) return;
    cairo_set_scaled_font(document.context.get(), document.fonts.font(font));
    document.context_font = font;
}

void draw_run(Document& document) {
    if (document.run.empty()) return;
    use_font(document, document.run_font);
    cairo_show_glyphs(document.context.get(), document.run.data(),
                      static_cast<int>(document.run.size()));
    document.run.clear();
}

// The missing-glyph box is drawn as the outline it is: as text, a PDF gives it no advance,
// and every character after it would stand a column too far left.
void draw_box(Document& document, const PdfGlyph& glyph, double x, double y) {
    draw_run(document);
    use_font(document, glyph.font);
    const cairo_glyph_t box{glyph.index, x, y};
    cairo_glyph_path(document.context.get(), &box, 1);
    cairo_fill(document.context.get());
}

void add_glyph(Document& document, const PdfGlyph& glyph, double x, double y) {
    if (glyph.index == 0) {
        draw_box(document, glyph, x, y);
        return;
    }
    if (glyph.font != document.run_font || document.run.size() >= kLongestRun) {
        draw_run(document);
        document.run_font = glyph.font;
    }
    document.run.push_back({glyph.index, x, y});
}

// How far the pen moves after a character: a column or two on the grid; with the
// proportional face, the face's own advance, except for a space. A mark does not move it.
double pen_advance(const PdfLayout& layout, const PdfGlyph& glyph, char32_t code_point) {
    if (glyph.columns == 0) return 0;
    if (!layout.proportional) return glyph.columns * layout.column;
    return code_point == kSpace ? layout.column : glyph.advance;
}

}  // namespace

std::optional<PdfDocument> PdfDocument::open(const PdfLayout& layout, runtime::TextStream& stream,
                                             const PdfInfo& info) {
    std::optional<PdfFonts> fonts = PdfFonts::open(layout);
    if (!fonts) return std::nullopt;
    stream.set_binary();
    SurfacePtr surface(cairo_pdf_surface_create_for_stream(
        write_to_stream, &stream, layout.sheet_width, layout.sheet_height));
    const std::string date(info.creation_date);
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATE_DATE, date.c_str());
    if (info.title) {
        cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE,
                                       well_formed(*info.title).c_str());
    }
    auto document =
        std::make_unique<Document>(layout, std::move(*fonts), stream, std::move(surface));
    if (cairo_surface_status(document->surface.get()) != CAIRO_STATUS_SUCCESS ||
        cairo_status(document->context.get()) != CAIRO_STATUS_SUCCESS) {
        return std::nullopt;
    }
    return PdfDocument(std::move(document));
}

PdfDocument::PdfDocument(std::unique_ptr<Document> document) : document_(std::move(document)) {}
PdfDocument::PdfDocument(PdfDocument&& other) noexcept = default;
PdfDocument& PdfDocument::operator=(PdfDocument&& other) noexcept = default;
PdfDocument::~PdfDocument() = default;

void PdfDocument::show(int32_t row, int32_t column, std::string_view utf8) {
    Document& document = *document_;
    const PdfLayout& layout = document.layout;
    const double y = layout.first_baseline + row * layout.row;
    // Blanks at either end draw nothing: only the column of the first character counts.
    const std::size_t first = utf8.find_first_not_of(' ');
    if (first == std::string_view::npos) return;
    utf8 = utf8.substr(first, utf8.find_last_not_of(' ') + 1 - first);
    double pen = layout.left + (column + static_cast<double>(first)) * layout.column;
    while (!utf8.empty()) {
        const char32_t code_point = next_character(utf8);
        const PdfGlyph& glyph = document.fonts.glyph(code_point);
        // A mark ends where the pen stands: on the character before it.
        add_glyph(document, glyph, glyph.columns == 0 ? pen - glyph.advance : pen, y);
        pen += pen_advance(layout, glyph, code_point);
    }
}

void PdfDocument::end_sheet() {
    draw_run(*document_);
    cairo_show_page(document_->context.get());
}

bool PdfDocument::finish() {
    Document& document = *document_;
    draw_run(document);
    const bool drawn = cairo_status(document.context.get()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_finish(document.surface.get());
    // The stream's failure shows when its collected bytes are handed over.
    return drawn && cairo_surface_status(document.surface.get()) == CAIRO_STATUS_SUCCESS &&
           document.stream->flush();
}

}  // namespace jetlist::printer
