#include "printer/pdf_document.h"

#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "printer/pdf_file.h"
#include "printer/pdf_font_file.h"
#include "printer/pdf_fonts.h"
#include "printer/pdf_outline.h"
#include "printer/pdf_strings.h"
#include "runtime/utf8.h"

namespace jetlist::printer {

namespace {

constexpr char32_t kSpace = U' ';
constexpr double kThousandths = 1000.0;
constexpr double kPercent = 100.0;

constexpr std::string_view kCatalog = "<< /Type /Catalog /Pages ";
constexpr std::string_view kReference = " 0 R";
constexpr std::string_view kDictionaryEnd = " >>";
constexpr std::string_view kProducer = "<< /Producer (jetlist)";
constexpr std::string_view kCreationDate = " /CreationDate (";
constexpr std::string_view kTitle = " /Title ";
constexpr std::string_view kPages = "<< /Type /Pages /Count ";
constexpr std::string_view kKids = " /Kids [";
constexpr std::string_view kKidsEnd = "] >>";
constexpr std::string_view kPage = "<< /Type /Page /Parent ";
constexpr std::string_view kMediaBox = " 0 R /MediaBox [0 0 ";
constexpr std::string_view kFonts = "] /Resources << /Font <<";
constexpr std::string_view kFontName = " /F";
constexpr std::string_view kContents = " >> >> /Contents ";
// The text operators of a content stream.
constexpr std::string_view kTextBegin = "BT\n";
constexpr std::string_view kTextEnd = "ET\n";
constexpr std::string_view kMoveText = " Td\n";
// Made-up bold: the glyphs filled and stroked by a line of a 24th of an em, as FreeType
// emboldens them.
constexpr std::string_view kFillAndStroke = "2 Tr ";
constexpr std::string_view kLineWidth = " w\n";
constexpr std::string_view kFillOnly = "0 Tr\n";
constexpr double kEmboldenedEms = 1.0 / 24;
constexpr std::string_view kSelectFont = "/F";
constexpr std::string_view kFontSize = " Tf ";
constexpr std::string_view kHorizontalScale = " Tz\n";
constexpr std::string_view kShowGlyphsEnd = "]TJ\n";
constexpr std::string_view kSaveState = "q ";
constexpr std::string_view kZeros = " 0 0 ";
constexpr std::string_view kTransform = " cm\n";
constexpr std::string_view kRestoreState = "Q\n";
// A glyph's code is two bytes, the high one first, each shown as itself.
constexpr int kByteBits = 8;
constexpr uint32_t kByteMask = 0xFF;
constexpr std::string_view kEscapedReturn = "\\r";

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

void append_reference(std::string& out, int32_t number) {
    append_integer(out, number);
    out += kReference;
}

}  // namespace

struct PdfDocument::Document {
    Document(const PdfLayout& sheet_layout, PdfFonts&& faces, runtime::TextStream& output)
        : layout(sheet_layout), fonts(std::move(faces)), stream(&output), file(output) {}

    PdfLayout layout;
    PdfFonts fonts;
    runtime::TextStream* stream;
    PdfFile file;
    int32_t catalog = file.reserve();
    int32_t pages = file.reserve();
    int32_t info = file.reserve();
    std::vector<int32_t> font_objects = std::vector<int32_t>(fonts.size(), 0);  // 0: unused
    std::vector<int32_t> page_objects;
    bool finished = false;
    std::optional<std::string> box;  // the face's missing-glyph box, once drawn

    // The sheet under way: its content stream so far and the fonts it uses.
    std::string content;
    std::vector<bool> sheet_fonts = std::vector<bool>(fonts.size(), false);
    bool shown = false;
    // The font the content stream has selected, and one of its thousandths of an em as drawn;
    // whether the graphics state strokes the glyphs too.
    std::optional<std::size_t> font;
    bool embolden = false;
    double unit = 0;
    // In the row under way: where the next glyph falls unless moved, and what is open.
    double x = 0;
    double y = 0;
    bool list_open = false;
    bool glyphs_open = false;
};

namespace {

using Document = PdfDocument::Document;

void write_head(Document& document, const PdfInfo& info) {
    std::string catalog(kCatalog);
    append_reference(catalog, document.pages);
    catalog += kDictionaryEnd;
    document.file.write_object(document.catalog, catalog);
    std::string about(kProducer);
    const std::string date = pdf_date(info.creation_date);
    if (!date.empty()) about += std::string(kCreationDate) + date + ")";
    if (info.title) about += std::string(kTitle) + pdf_text_string(*info.title);
    about += kDictionaryEnd;
    document.file.write_object(document.info, about);
}

void close_glyphs(Document& document) {
    if (document.glyphs_open) document.content += ')';
    document.glyphs_open = false;
}

void close_list(Document& document) {
    close_glyphs(document);
    if (document.list_open) document.content += kShowGlyphsEnd;
    document.list_open = false;
}

// Puts the text position at x on the row.
void place(Document& document, double x) {
    std::string& content = document.content;
    append_number(content, x);
    content += ' ';
    append_number(content, document.y);
    content += kMoveText;
    document.x = x;
}

// Strokes the glyphs too when the font is to be drawn bolder than it is.
void select_weight(Document& document, const PdfFont& font) {
    std::string& content = document.content;
    if (font.embolden == document.embolden) return;
    if (font.embolden) {
        content += kFillAndStroke;
        append_number(content, document.layout.font_size * kEmboldenedEms);
        content += kLineWidth;
    } else {
        content += kFillOnly;
    }
    document.embolden = font.embolden;
}

void select_font(Document& document, std::size_t number) {
    close_list(document);
    const PdfFont& font = document.fonts.font(number);
    std::string& content = document.content;
    content += kSelectFont;
    append_integer(content, static_cast<int64_t>(number));
    content += ' ';
    append_number(content, document.layout.font_size);
    content += kFontSize;
    append_number(content, font.horizontal_scale * kPercent);
    content += kHorizontalScale;
    select_weight(document, font);
    document.font = number;
    document.unit = document.layout.font_size * font.horizontal_scale / kThousandths;
    document.sheet_fonts.at(number) = true;
    int32_t& object = document.font_objects.at(number);
    if (object == 0) object = document.file.reserve();
}

// A byte of a glyph's code in a literal string: the string's delimiters and its escape are
// escaped, and a carriage return, which a reader would take for a line end.
void append_code_byte(std::string& out, uint32_t byte) {
    const auto value = static_cast<char>(byte & kByteMask);
    if (value == '(' || value == ')' || value == '\\') {
        out += '\\';
    } else if (value == '\r') {
        out += kEscapedReturn;
        return;
    }
    out += value;
}

// Draws the missing-glyph box at x as a path, between the row's text objects.
void draw_box(Document& document, const PdfGlyph& glyph, double x) {
    close_list(document);
    if (!document.box) document.box = glyph_path(document.fonts.face(0), 0);
    std::string& content = document.content;
    content += kTextEnd;
    content += kSaveState;
    append_number(content, document.layout.font_size * document.fonts.font(0).horizontal_scale);
    content += kZeros;
    append_number(content, document.layout.font_size);
    content += ' ';
    append_number(content, x);
    content += ' ';
    append_number(content, document.y);
    content += kTransform;
    content += *document.box;
    content += kRestoreState;
    content += kTextBegin;
    place(document, x + glyph.advance);
}

// Shows the glyph with its origin at x, moving it there from where the last one left off.
void put_glyph(Document& document, const PdfGlyph& glyph, double x) {
    if (glyph.index == 0) {
        draw_box(document, glyph, x);
        return;
    }
    if (document.font != glyph.font) select_font(document, glyph.font);
    std::string& content = document.content;
    if (!document.list_open) content += '[';
    document.list_open = true;
    const double gap = document.x - x;
    if (std::abs(gap) >= document.unit / 2) {
        const long adjustment = std::lround(gap / document.unit);
        close_glyphs(document);
        append_integer(content, adjustment);
        document.x -= static_cast<double>(adjustment) * document.unit;
    }
    if (!document.glyphs_open) content += '(';
    document.glyphs_open = true;
    append_code_byte(content, glyph.index >> kByteBits);
    append_code_byte(content, glyph.index);
    document.x += glyph.advance;
}

void begin_row(Document& document, double x, double y) {
    document.content += kTextBegin;
    document.y = document.layout.sheet_height - y;
    place(document, x);
    document.shown = true;
}

// How far the pen moves after a character: a column or two on the grid; with the
// proportional face, the face's own advance, except for a space. A mark does not move it.
double pen_advance(const PdfLayout& layout, const PdfGlyph& glyph, char32_t code_point) {
    if (glyph.columns == 0) return 0;
    if (!layout.proportional) return glyph.columns * layout.column;
    return code_point == kSpace ? layout.column : glyph.advance;
}

std::string page_object(const Document& document, int32_t contents) {
    std::string page(kPage);
    append_integer(page, document.pages);
    page += kMediaBox;
    append_number(page, document.layout.sheet_width);
    page += ' ';
    append_number(page, document.layout.sheet_height);
    page += kFonts;
    for (std::size_t number = 0; number < document.sheet_fonts.size(); ++number) {
        if (!document.sheet_fonts[number]) continue;
        page += kFontName;
        append_integer(page, static_cast<int64_t>(number));
        page += ' ';
        append_reference(page, document.font_objects.at(number));
    }
    page += kContents;
    append_reference(page, contents);
    page += kDictionaryEnd;
    return page;
}

void write_sheet(Document& document) {
    const int32_t contents = document.file.reserve();
    document.file.write_stream(contents, "", document.content);
    const int32_t page = document.file.reserve();
    document.file.write_object(page, page_object(document, contents));
    document.page_objects.push_back(page);
    document.content.clear();
    document.sheet_fonts.assign(document.sheet_fonts.size(), false);
    document.font.reset();
    document.embolden = false;
    document.shown = false;
}

void write_pages(Document& document) {
    std::string pages(kPages);
    append_integer(pages, static_cast<int64_t>(document.page_objects.size()));
    pages += kKids;
    for (const int32_t page : document.page_objects) {
        append_reference(pages, page);
        pages += ' ';
    }
    pages += kKidsEnd;
    document.file.write_object(document.pages, pages);
}

bool write_fonts(Document& document) {
    bool written = true;
    for (std::size_t number = 0; number < document.font_objects.size(); ++number) {
        const int32_t object = document.font_objects[number];
        if (object == 0) continue;
        written = write_font(document.file, object, document.fonts.font(number),
                             document.fonts.face(number)) &&
                  written;
    }
    return written;
}

}  // namespace

std::optional<PdfDocument> PdfDocument::open(const PdfLayout& layout, runtime::TextStream& stream,
                                             const PdfInfo& info) {
    std::optional<PdfFonts> fonts = PdfFonts::open(layout);
    if (!fonts) return std::nullopt;
    stream.set_binary();
    auto document = std::make_unique<Document>(layout, std::move(*fonts), stream);
    write_head(*document, info);
    return PdfDocument(std::move(document));
}

PdfDocument::PdfDocument(std::unique_ptr<Document> document) : document_(std::move(document)) {}
PdfDocument::PdfDocument(PdfDocument&& other) noexcept = default;
PdfDocument& PdfDocument::operator=(PdfDocument&& other) noexcept = default;

PdfDocument::~PdfDocument() {
    if (document_ && !document_->finished) static_cast<void>(finish());
}

void PdfDocument::show(int32_t row, int32_t column, std::string_view utf8) {
    Document& document = *document_;
    const PdfLayout& layout = document.layout;
    // Blanks at either end draw nothing: only the column of the first character counts.
    const std::size_t first = utf8.find_first_not_of(' ');
    if (first == std::string_view::npos) return;
    utf8 = utf8.substr(first, utf8.find_last_not_of(' ') + 1 - first);
    double pen = layout.left + (column + static_cast<double>(first)) * layout.column;
    begin_row(document, pen, layout.first_baseline + row * layout.row);
    while (!utf8.empty()) {
        const char32_t code_point = next_character(utf8);
        const PdfGlyph& glyph = document.fonts.glyph(code_point);
        // A mark ends where the pen stands: on the character before it.
        put_glyph(document, glyph, glyph.columns == 0 ? pen - glyph.advance : pen);
        pen += pen_advance(layout, glyph, code_point);
    }
    close_list(document);
    document.content += kTextEnd;
}

void PdfDocument::end_sheet() {
    write_sheet(*document_);
}

bool PdfDocument::finish() {
    Document& document = *document_;
    document.finished = true;
    if (document.shown || document.page_objects.empty()) write_sheet(document);
    write_pages(document);
    const bool fonts_written = write_fonts(document);
    return document.file.finish(document.catalog, document.info) && fonts_written &&
           document.stream->flush();
}

}  // namespace jetlist::printer
