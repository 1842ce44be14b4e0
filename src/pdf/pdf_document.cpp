#include "pdf/pdf_document.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "listing/paper_table.h"
#include "pdf/pdf_file.h"
#include "pdf/pdf_font_file.h"
#include "pdf/pdf_fonts.h"
#include "pdf/pdf_format.h"
#include "pdf/pdf_outline.h"
#include "pdf/pdf_strings.h"
#include "runtime/utf8.h"

namespace jetlist::printer {

namespace {

constexpr char32_t kSpace = U' ';
constexpr double kPercent = 100.0;

// The outline's entries are there only when the document has bookmarks.
constexpr std::string_view kCatalogFormat = "<< /Type /Catalog /Pages %d 0 R%s >>";
constexpr std::string_view kCatalogOutlineFormat = " /Outlines %d 0 R";
// A viewer shows the outline beside the pages when it lists more than one part.
constexpr std::string_view kShowOutline = " /PageMode /UseOutlines";
constexpr std::string_view kOutlineFormat =
    "<< /Type /Outlines /First %d 0 R /Last %d 0 R /Count %d >>";
// A bookmark goes to the top of its page at the viewer's zoom.
constexpr std::string_view kBookmarkFormat =
    "<< /Title %s /Parent %d 0 R%s%s /Dest [%d 0 R /XYZ 0 %n null] >>";
constexpr std::string_view kPreviousFormat = " /Prev %d 0 R";
constexpr std::string_view kNextFormat = " /Next %d 0 R";
// A pale fill behind text, its grey kept apart from the text's colour.
constexpr std::string_view kShadedBandFormat = "q %n g %n %n %n %n re f Q\n";
// The date and title entries are there only when known.
constexpr std::string_view kInfoFormat = "<< /Producer (jetlist)%s%s >>";
constexpr std::string_view kCreationDateFormat = " /CreationDate (%s)";
constexpr std::string_view kTitleFormat = " /Title %s";
constexpr std::string_view kPagesFormat = "<< /Type /Pages /Count %d /Kids [%s] >>";
constexpr std::string_view kKidFormat = "%d 0 R ";
constexpr std::string_view kPageFormat =
    "<< /Type /Page /Parent %d 0 R /MediaBox [0 0 %n %n] /Resources << /Font <<%s >> >> "
    "/Contents %d 0 R >>";
constexpr std::string_view kFontResourceFormat = " /F%s %d 0 R";
// The text operators of a content stream.
constexpr std::string_view kTextBegin = "BT\n";
constexpr std::string_view kTextEnd = "ET\n";
constexpr std::string_view kMoveTextFormat = "%n %n Td\n";
// A made-up oblique: the text matrix slants the glyphs, its origin on the text position.
constexpr std::string_view kSlantedMatrixFormat = "1 0 %n 1 %n %n Tm\n";
// Made-up bold: the glyphs filled and stroked by a line of a 24th of an em, as FreeType
// emboldens them.
constexpr std::string_view kFillAndStrokeFormat = "2 Tr %n w\n";
constexpr std::string_view kFillOnly = "0 Tr\n";
// The missing-glyph box shows in the text layer too, invisible, standing for the character it
// replaces: the marked span's actual text is what a reader searches and copies.
constexpr std::string_view kInvisible = "3 Tr ";
constexpr std::string_view kActualTextFormat = "/Span <</ActualText %s>> BDC\n";
constexpr std::string_view kMarkedEnd = "EMC\n";
constexpr double kEmboldenedEms = 1.0 / 24;
constexpr std::string_view kSelectFontFormat = "/F%s %n Tf %n Tz\n";
constexpr std::string_view kShowGlyphsEnd = "]TJ\n";
// The box drawn as a path outside the text object: the font's size, scale and slant, and
// the text position, make its matrix.
constexpr std::string_view kDrawnBoxFormat = "ET\nq %n 0 %n %n %n %n cm\n%sQ\nBT\n";
// A face's fonts are named by their number, and those of a face the emphasis asks for beside
// the layout's by the face's number too.
constexpr std::string_view kFaceSeparator = ".";
// The colour of text and of its underline, as fill and stroke colour (a made-up bold
// strokes its glyphs).
constexpr std::string_view kColourFormat = "%n %n %n rg %n %n %n RG\n";
constexpr uint32_t kBlack = 0;
constexpr int kRedShift = 16;
constexpr int kGreenShift = 8;
constexpr double kFullChannel = 255.0;
// An underline: a filled bar a 20th of an em thick, its middle a tenth of an em below the
// baseline.
constexpr std::string_view kUnderlineFormat = "%n %n %n %n re f\n";
constexpr double kUnderlineDepthEms = 0.1;
constexpr double kUnderlineThicknessEms = 0.05;
// A glyph's code is two bytes, the high one first, each shown as itself.
constexpr int kByteBits = 8;
constexpr uint32_t kByteMask = 0xFF;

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

// The faces by weight and slant: regular, bold, oblique, bold oblique.
constexpr std::size_t kBoldFace = 1;
constexpr std::size_t kObliqueFace = 2;
constexpr std::size_t kFaceCount = 4;

std::size_t face_of(bool bold, bool italic) {
    return (bold ? kBoldFace : 0) + (italic ? kObliqueFace : 0);
}

// The fonts of one face and what the document made of them.
struct Face {
    explicit Face(PdfFonts&& face_fonts) : fonts(std::move(face_fonts)) {}

    PdfFonts fonts;
    std::vector<int32_t> font_objects = std::vector<int32_t>(fonts.size(), 0);  // 0: unused
    std::vector<bool> sheet_fonts = std::vector<bool>(fonts.size(), false);
    std::optional<std::string> box;  // the face's missing-glyph box, once drawn
};

// A part of the document: its title and its first sheet, counted from 0.
struct Bookmark {
    std::string title;
    std::size_t sheet;
};

}  // namespace

struct PdfDocument::Document {
    Document(const PdfLayout& sheet_layout, PdfFonts&& fonts, runtime::TextStream& output)
        : layout(sheet_layout),
          layout_face(face_of(sheet_layout.bold, sheet_layout.italic)),
          file(output) {
        faces.at(layout_face) = std::make_unique<Face>(std::move(fonts));
        tried.at(layout_face) = true;
    }

    PdfLayout layout;
    // The layout's own face is opened with the document, the others when text first asks for
    // them; a face that cannot be opened is the layout's.
    std::size_t layout_face;
    std::array<std::unique_ptr<Face>, kFaceCount> faces;
    std::array<bool, kFaceCount> tried{};
    PdfFile file;
    int32_t catalog = file.reserve();
    int32_t pages = file.reserve();
    int32_t info = file.reserve();
    std::vector<int32_t> page_objects;
    bool finished = false;
    // What the document says about itself, written when it ends.
    std::string date;  // a PDF date, or empty for none
    std::optional<std::string> title;
    std::vector<Bookmark> bookmarks;

    // The sheet under way: its content stream so far; whether anything was shown on it.
    std::string content;
    bool shown = false;
    // The face of the text under way; the font the content stream has selected (its face's
    // number and its own), and one of its thousandths of an em as drawn; whether the
    // graphics state strokes the glyphs too; the colour of fill and stroke.
    std::size_t face_number = 0;
    Face* face = nullptr;
    std::optional<std::pair<std::size_t, std::size_t>> font;
    bool embolden = false;
    double slant = 0;  // of the text matrix
    uint32_t colour = kBlack;
    double unit = 0;
    // Where the page under way ends: a glyph whose origin lies at or past it is not drawn,
    // as the printer drops it.
    double margin = layout.right;
    // In the row under way: where the next glyph falls unless moved, and what is open.
    double x = 0;
    double y = 0;
    bool list_open = false;
    bool glyphs_open = false;
};

namespace {

using Document = PdfDocument::Document;

// The outline of the bookmarks, after the objects before it; its number, or none without
// bookmarks.
std::optional<int32_t> write_outline(Document& document) {
    const std::vector<Bookmark>& bookmarks = document.bookmarks;
    if (bookmarks.empty()) return std::nullopt;
    const int32_t outline = document.file.reserve();
    std::vector<int32_t> items;
    for (std::size_t index = 0; index < bookmarks.size(); ++index) {
        items.push_back(document.file.reserve());
    }
    document.file.write_object(
        outline, pdf_format(kOutlineFormat, {items.front(), items.back(), items.size()}));
    for (std::size_t index = 0; index < bookmarks.size(); ++index) {
        const std::string previous =
            index == 0 ? "" : pdf_format(kPreviousFormat, {items[index - 1]});
        const std::string next =
            index + 1 == items.size() ? "" : pdf_format(kNextFormat, {items[index + 1]});
        // A part begun on a sheet that never got a page goes to the last page.
        const std::size_t sheet =
            std::min(bookmarks[index].sheet, document.page_objects.size() - 1);
        document.file.write_object(
            items[index],
            pdf_format(kBookmarkFormat,
                       {pdf_text_string(bookmarks[index].title), outline, previous, next,
                        document.page_objects[sheet], document.layout.sheet_height}));
    }
    return outline;
}

// The outline, the catalog and the information dictionary, once the pages are written.
void write_head(Document& document) {
    const std::optional<int32_t> outline = write_outline(document);
    std::string outline_entries;
    if (outline) outline_entries = pdf_format(kCatalogOutlineFormat, {*outline});
    if (document.bookmarks.size() > 1) outline_entries += kShowOutline;
    document.file.write_object(document.catalog,
                               pdf_format(kCatalogFormat, {document.pages, outline_entries}));
    const std::string date_entry =
        document.date.empty() ? "" : pdf_format(kCreationDateFormat, {document.date});
    const std::string title_entry =
        document.title ? pdf_format(kTitleFormat, {pdf_text_string(*document.title)}) : "";
    document.file.write_object(document.info, pdf_format(kInfoFormat, {date_entry, title_entry}));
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
    append_pdf(document.content, kMoveTextFormat, {x, document.y});
    document.x = x;
}

// Fills the glyphs, and strokes them too when emboldened.
void append_rendering(Document& document, bool embolden) {
    if (embolden) {
        append_pdf(document.content, kFillAndStrokeFormat,
                   {document.layout.font_size * kEmboldenedEms});
    } else {
        document.content += kFillOnly;
    }
}

// Strokes the glyphs too when the font is to be drawn bolder than it is.
void select_weight(Document& document, const PdfFont& font) {
    if (font.embolden == document.embolden) return;
    append_rendering(document, font.embolden);
    document.embolden = font.embolden;
}

// The font's name after its "/F".
std::string font_name(const Document& document, std::size_t face, std::size_t number) {
    std::string name;
    append_integer(name, static_cast<int64_t>(number));
    if (face == document.layout_face) return name;
    name += kFaceSeparator;
    append_integer(name, static_cast<int64_t>(face));
    return name;
}

void select_font(Document& document, std::size_t number) {
    close_list(document);
    Face& face = *document.face;
    const PdfFont& font = face.fonts.font(number);
    append_pdf(document.content, kSelectFontFormat,
               {font_name(document, document.face_number, number), document.layout.font_size,
                font.horizontal_scale * kPercent});
    select_weight(document, font);
    document.font = {document.face_number, number};
    document.unit = document.layout.font_size * font.horizontal_scale / kThousandths;
    face.sheet_fonts.at(number) = true;
    int32_t& object = face.font_objects.at(number);
    if (object == 0) object = document.file.reserve();
}

// Selects the face's font unless it is selected.
void use_font(Document& document, std::size_t number) {
    if (!document.font || document.font->first != document.face_number ||
        document.font->second != number) {
        select_font(document, number);
    }
}

// A byte of a glyph's code in a literal string.
void append_code_byte(std::string& out, uint32_t byte) {
    append_literal_byte(out, static_cast<char>(byte & kByteMask));
}

// Shows the glyph's code in the list of glyphs under way.
void show_code(Document& document, uint32_t index) {
    std::string& content = document.content;
    if (!document.list_open) content += '[';
    document.list_open = true;
    if (!document.glyphs_open) content += '(';
    document.glyphs_open = true;
    append_code_byte(content, index >> kByteBits);
    append_code_byte(content, index);
}

// The box at the text position, invisible, marked as the character it stands for.
void show_box_text(Document& document, const PdfGlyph& glyph, std::string_view character) {
    std::string& content = document.content;
    append_pdf(content, kActualTextFormat, {pdf_text_string(character)});
    use_font(document, glyph.font);
    content += kInvisible;
    show_code(document, glyph.index);
    close_list(document);
    append_rendering(document, document.embolden);
    content += kMarkedEnd;
    document.x += glyph.advance;
}

// Draws the missing-glyph box at x as a path, between the row's text objects, and puts it in
// the text layer as the character.
void draw_box(Document& document, const PdfGlyph& glyph, double x, std::string_view character) {
    close_list(document);
    Face& face = *document.face;
    const std::size_t face_font = face.fonts.face_font();
    const PdfFont& font = face.fonts.font(face_font);
    if (!face.box) face.box = glyph_path(face.fonts.face(face_font), 0);
    const double size = document.layout.font_size;
    // Slanted as the face's glyphs are.
    append_pdf(document.content, kDrawnBoxFormat,
               {size * font.horizontal_scale, size * font.slant, size, x, document.y, *face.box});
    document.slant = 0;
    place(document, x);
    show_box_text(document, glyph, character);
}

// Slants the text matrix as the font is to be slanted, at x.
void select_slant(Document& document, const PdfFont& font, double x) {
    if (font.slant == document.slant) return;
    close_list(document);
    append_pdf(document.content, kSlantedMatrixFormat, {font.slant, x, document.y});
    document.x = x;
    document.slant = font.slant;
}

// Shows the glyph with its origin at x, moving it there from where the last one left off.
void put_glyph(Document& document, const PdfGlyph& glyph, double x, std::string_view character) {
    if (glyph.index == 0) {
        draw_box(document, glyph, x, character);
        return;
    }
    use_font(document, glyph.font);
    select_slant(document, document.face->fonts.font(glyph.font), x);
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
    show_code(document, glyph.index);
    document.x += glyph.advance;
}

void begin_row(Document& document, double x, double y) {
    document.content += kTextBegin;
    document.slant = 0;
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

// Where the pen stands after characters: its x and the cells they fill.
struct Pen {
    double x;
    std::size_t cells;
};

// Shows the characters from the pen on, but for the glyphs whose origin lies at or past the
// margin; `after_character`: a character stands before the first one.
Pen show_glyphs(Document& document, std::string_view utf8, Pen pen, bool after_character) {
    const PdfLayout& layout = document.layout;
    PdfFonts& fonts = document.face->fonts;
    while (!utf8.empty()) {
        const std::string_view rest = utf8;
        const char32_t code_point = next_character(utf8);
        const std::string_view character = rest.substr(0, rest.size() - utf8.size());
        const PdfGlyph& glyph = fonts.glyph(code_point);
        const double advance = pen_advance(layout, glyph, code_point);
        // A mark ends where the pen stands, on the character before it; a mark that opens
        // the text has none and stays in its column.
        const bool mark = glyph.columns == 0;
        const double x = mark && after_character ? pen.x - glyph.advance : pen.x;
        if (x < document.margin) put_glyph(document, glyph, x, character);
        after_character = true;
        pen.x += advance;
        pen.cells += static_cast<std::size_t>(glyph.columns);
    }
    return pen;
}

// Makes the face of the layout's weight and slant with the emphasis's the face of the text
// that follows: opened when first asked for, the layout's own when it cannot be.
void use_face(Document& document, const Emphasis& emphasis) {
    const std::size_t number =
        face_of(document.layout.bold || emphasis.bold, document.layout.italic || emphasis.italic);
    if (!document.tried.at(number)) {
        document.tried.at(number) = true;
        PdfLayout layout = document.layout;
        layout.bold = (number & kBoldFace) != 0;
        layout.italic = (number & kObliqueFace) != 0;
        // A face that cannot be opened is no failure: the layout's own stands in for it.
        platform::Expected<PdfFonts, platform::Failure> fonts = PdfFonts::open(layout);
        if (fonts) document.faces.at(number) = std::make_unique<Face>(std::move(*fonts));
    }
    document.face_number = document.faces.at(number) ? number : document.layout_face;
    document.face = document.faces.at(document.face_number).get();
}

double channel(uint32_t colour, int shift) {
    return static_cast<double>((colour >> shift) & kByteMask) / kFullChannel;
}

// Fills and strokes what follows in the colour; no colour is black.
void use_colour(Document& document, uint32_t colour) {
    if (colour == kNoColour) colour = kBlack;
    if (colour == document.colour) return;
    const double red = channel(colour, kRedShift);
    const double green = channel(colour, kGreenShift);
    const double blue = channel(colour, 0);
    append_pdf(document.content, kColourFormat, {red, green, blue, red, green, blue});
    document.colour = colour;
}

// Underlines the row under way from one x to another.
void underline(Document& document, double from, double to) {
    const double em = document.layout.font_size;
    append_pdf(document.content, kUnderlineFormat,
               {from, document.y - (kUnderlineDepthEms + kUnderlineThicknessEms / 2) * em,
                to - from, kUnderlineThicknessEms * em});
}

std::string page_object(const Document& document, int32_t contents) {
    std::string fonts;
    // The layout's face first, then the others.
    for (std::size_t face_index = 0; face_index < kFaceCount; ++face_index) {
        const std::size_t face_number = (document.layout_face + face_index) % kFaceCount;
        const Face* face = document.faces.at(face_number).get();
        if (face == nullptr) continue;
        for (std::size_t number = 0; number < face->sheet_fonts.size(); ++number) {
            if (!face->sheet_fonts[number]) continue;
            append_pdf(fonts, kFontResourceFormat,
                       {font_name(document, face_number, number), face->font_objects.at(number)});
        }
    }
    return pdf_format(kPageFormat, {document.pages, document.layout.sheet_width,
                                    document.layout.sheet_height, fonts, contents});
}

void write_sheet(Document& document) {
    const int32_t contents = document.file.reserve();
    document.file.write_stream(contents, "", document.content);
    const int32_t page = document.file.reserve();
    document.file.write_object(page, page_object(document, contents));
    document.page_objects.push_back(page);
    document.content.clear();
    for (const std::unique_ptr<Face>& face : document.faces) {
        if (face) face->sheet_fonts.assign(face->sheet_fonts.size(), false);
    }
    document.font.reset();
    document.embolden = false;
    document.colour = kBlack;
    document.shown = false;
}

void write_pages(Document& document) {
    std::string kids;
    for (const int32_t page : document.page_objects) append_pdf(kids, kKidFormat, {page});
    document.file.write_object(document.pages,
                               pdf_format(kPagesFormat, {document.page_objects.size(), kids}));
}

// Every font is written; the first that could not be subset is the failure.
platform::Outcome write_fonts(Document& document) {
    platform::Outcome written = platform::Done{};
    for (const std::unique_ptr<Face>& face : document.faces) {
        if (!face) continue;
        for (std::size_t number = 0; number < face->font_objects.size(); ++number) {
            const int32_t object = face->font_objects[number];
            if (object == 0) continue;
            platform::Outcome font = write_font(document.file, object, face->fonts.font(number),
                                                face->fonts.face(number));
            if (written) written = std::move(font);
        }
    }
    return written;
}

}  // namespace

PdfDocument::Opened PdfDocument::open(const PdfLayout& layout, runtime::TextStream& stream,
                                      const PdfInfo& info) {
    platform::Expected<PdfFonts, platform::Failure> fonts = PdfFonts::open(layout);
    if (!fonts) return platform::unexpected(fonts.error());
    auto document = std::make_unique<Document>(layout, std::move(*fonts), stream);
    document->date = pdf_date(info.creation_date);
    if (info.title) document->title = std::string(*info.title);
    return PdfDocument(std::move(document));
}

PdfDocument::PdfDocument(std::unique_ptr<Document> document) : document_(std::move(document)) {}
PdfDocument::PdfDocument(PdfDocument&& other) noexcept = default;
PdfDocument& PdfDocument::operator=(PdfDocument&& other) noexcept = default;

PdfDocument::~PdfDocument() {
    if (document_ && !document_->finished) static_cast<void>(finish());
}

double PdfDocument::show(int32_t row, double column, std::string_view utf8,
                         const Emphasis& emphasis) {
    Document& document = *document_;
    const PdfLayout& layout = document.layout;
    // Blanks at either end draw nothing and move the pen a column each.
    const std::size_t first = utf8.find_first_not_of(' ');
    if (first == std::string_view::npos) return column + static_cast<double>(utf8.size());
    const std::size_t last = utf8.find_last_not_of(' ');
    const auto trailing = static_cast<double>(utf8.size() - 1 - last);
    const double start = layout.left + (column + static_cast<double>(first)) * layout.column;
    use_face(document, emphasis);
    use_colour(document, emphasis.colour);
    begin_row(document, start, layout.first_baseline + row * layout.row);
    const Pen pen =
        show_glyphs(document, utf8.substr(first, last + 1 - first), {start, 0}, first > 0);
    close_list(document);
    document.content += kTextEnd;
    if (emphasis.underline) underline(document, start, std::min(pen.x, document.margin));
    if (layout.proportional) return (pen.x - layout.left) / layout.column + trailing;
    return column + static_cast<double>(first + pen.cells) + trailing;
}

void PdfDocument::set_right_margin(std::optional<int32_t> column) {
    Document& document = *document_;
    const PdfLayout& layout = document.layout;
    document.margin = column ? layout.left + (*column + 1) * layout.column : layout.right;
}

void PdfDocument::shade(int32_t row, int32_t column, const ShadedBand& band) {
    Document& document = *document_;
    const PdfLayout& layout = document.layout;
    const double top =
        layout.first_baseline + row * layout.row - band.above_baseline / kUnitsPerPoint;
    const double height = band.height / kUnitsPerPoint;
    append_pdf(document.content, kShadedBandFormat,
               {1 - kBandShadePercent / kPercent, layout.left + column * layout.column,
                layout.sheet_height - top - height, band.width / kUnitsPerPoint, height});
    document.shown = true;
}

void PdfDocument::add_bookmark(std::string_view title) {
    Document& document = *document_;
    document.bookmarks.push_back({std::string(title), document.page_objects.size()});
}

void PdfDocument::set_title(std::string_view title) {
    document_->title = std::string(title);
}

void PdfDocument::end_sheet() {
    write_sheet(*document_);
}

platform::Outcome PdfDocument::finish() {
    Document& document = *document_;
    document.finished = true;
    if (document.shown || document.page_objects.empty()) write_sheet(document);
    write_pages(document);
    platform::Outcome fonts_written = write_fonts(document);
    write_head(document);
    // The file's failure says more than a font's: it loses the document.
    platform::Outcome file_finished = document.file.finish(document.catalog, document.info);
    if (!file_finished) return file_finished;
    return fonts_written;
}

}  // namespace jetlist::printer
