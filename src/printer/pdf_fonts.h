#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "printer/pdf_layout.h"

namespace jetlist::printer {

// How one character is drawn.
struct PdfGlyph {
    unsigned long index = 0;  // the glyph in its font; 0 is the font's missing-glyph box
    std::size_t font = 0;     // the font's number in its PdfFonts
    double advance = 0;       // the font's own advance at the layout's size, in points
    int32_t columns = 1;      // in a fixed-pitch line: 0 (a mark), 1, or 2 (wide)
};

// The faces of a layout: DejaVu Sans Mono (DejaVu Sans for a proportional layout) in the
// layout's weight and slant, and behind it the fonts fontconfig sorts after it, for the
// characters it lacks. The fixed-pitch face is condensed a little, so that its advance is
// exactly a column: a row then needs no adjustment between its glyphs. Each character is
// looked up once; a character no font has is the face's missing-glyph box.
class PdfFonts {
  public:
    // Nothing when fontconfig finds no font or cairo cannot make the face.
    static std::optional<PdfFonts> open(const PdfLayout& layout);

    PdfFonts(PdfFonts&& other) noexcept;
    PdfFonts& operator=(PdfFonts&& other) noexcept;
    PdfFonts(const PdfFonts&) = delete;
    PdfFonts& operator=(const PdfFonts&) = delete;
    ~PdfFonts();

    const PdfGlyph& glyph(char32_t code_point);

    // The font of a glyph that glyph() returned.
    cairo_scaled_font_t* font(std::size_t number) const;

    // The fonts and the characters looked up so far; only the source file knows them.
    struct Fonts;

  private:
    explicit PdfFonts(std::unique_ptr<Fonts> fonts);

    std::unique_ptr<Fonts> fonts_;
};

}  // namespace jetlist::printer
