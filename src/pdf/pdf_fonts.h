#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "pdf/pdf_layout.h"
#include "platform/failure.h"

namespace jetlist::printer {

// How one character is drawn.
struct PdfGlyph {
    uint32_t index = 0;    // the glyph in its font; 0 is the font's missing-glyph box
    std::size_t font = 0;  // the font's number in its PdfFonts
    double advance = 0;    // the glyph's advance as drawn, in points
    int32_t columns = 1;   // in a fixed-pitch line: 0 (a mark), 1, or 2 (wide)
};

// A glyph that was looked up: the character it shows and its advance in thousandths of an
// em, as a PDF font gives widths.
struct PdfGlyphUse {
    char32_t character;
    int32_t width;
};

// A font of the faces, as far as it was used.
struct PdfFont {
    std::string file;
    int32_t face_index = 0;  // in a font collection
    // The glyphs are drawn this much narrower than the font has them (1: as they are).
    double horizontal_scale = 1;
    // Drawn bolder than the font is, where fontconfig says a fallback font lacks the weight
    // asked for.
    bool embolden = false;
    // Drawn slanted, this much to the right for each unit up, where fontconfig says a fallback
    // font lacks the slant asked for (0: upright as it is).
    double slant = 0;
    std::map<uint32_t, PdfGlyphUse> glyphs;  // every glyph looked up, by index
};

// The faces of a layout: DejaVu Sans Mono (DejaVu Sans for a proportional layout) in the
// layout's weight and slant, and behind it the fonts fontconfig sorts after it, for the
// characters it lacks. Only fonts of TrueType outlines can be embedded: any other is passed
// over, and the first that can is the face. The fixed-pitch face is condensed a little, so
// that its advance is exactly a column: a row then needs no adjustment between its glyphs.
// Each character is looked up once; a character no font has is the face's missing-glyph box.
class PdfFonts {
  public:
    // Why not (a load of "fontconfig", or of the face's font file) when fontconfig finds no
    // font that FreeType can open and a PDF can embed.
    static platform::Expected<PdfFonts, platform::Failure> open(const PdfLayout& layout);

    PdfFonts(PdfFonts&& other) noexcept;
    PdfFonts& operator=(PdfFonts&& other) noexcept;
    PdfFonts(const PdfFonts&) = delete;
    PdfFonts& operator=(const PdfFonts&) = delete;
    ~PdfFonts();

    const PdfGlyph& glyph(char32_t code_point);

    // The number of the face's font, whose missing-glyph box stands for a character no font
    // has.
    std::size_t face_font() const;

    // The fonts by number; a font is opened when a glyph of it is first looked up.
    std::size_t size() const;
    const PdfFont& font(std::size_t number) const;
    // The FreeType face of an opened font; null for one not opened.
    FT_Face face(std::size_t number) const;

    // The fonts and the characters looked up so far; only the source file knows them.
    struct Fonts;

  private:
    explicit PdfFonts(std::unique_ptr<Fonts> fonts);

    std::unique_ptr<Fonts> fonts_;
};

}  // namespace jetlist::printer
