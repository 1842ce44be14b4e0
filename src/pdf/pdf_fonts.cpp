#include "pdf/pdf_fonts.h"

#include <fontconfig/fontconfig.h>
// After fontconfig.h, which it needs.
#include <fontconfig/fcfreetype.h>
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <array>
#include <cmath>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "pdf/pdf_format.h"
#include "runtime/cell_width.h"

namespace jetlist::printer {

namespace {

constexpr std::string_view kFixedPitchFamily = "DejaVu Sans Mono";
constexpr std::string_view kProportionalFamily = "DejaVu Sans";
// Only fonts of TrueType outlines are embedded as they are in a PDF.
constexpr std::string_view kTrueType = "TrueType";
// The character whose advance the fixed-pitch face is fitted to a column by.
constexpr char32_t kWidthSample = U'0';
constexpr char32_t kFirstNonAscii = 0x80;
constexpr double kScalePrecision = 100000.0;
// What the fonts' failures name when no font file is to blame.
constexpr std::string_view kFontconfigName = "fontconfig";
constexpr std::string_view kNoRequestReason = "the font request could not be made";
constexpr std::string_view kNoFontReason = "no font was found";
constexpr std::string_view kNoFreeTypeReason = "FreeType could not be started";
constexpr std::string_view kNotEmbeddableReason = "no font that a PDF can embed was found";

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
struct LibraryDeleter {
    void operator()(FT_Library library) const { static_cast<void>(FT_Done_FreeType(library)); }
};
struct FaceDeleter {
    void operator()(FT_Face face) const { static_cast<void>(FT_Done_Face(face)); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;
using FontSetPtr = std::unique_ptr<FcFontSet, FontSetDeleter>;
using LibraryPtr = std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryDeleter>;
using FacePtr = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceDeleter>;

// The family, weight and slant of the layout, with fontconfig's substitutions: its sort puts
// the fallbacks it knows for them behind the face.
PatternPtr face_request(const PdfLayout& layout) {
    PatternPtr pattern(FcPatternCreate());
    if (!pattern) return nullptr;
    const std::string family(layout.proportional ? kProportionalFamily : kFixedPitchFamily);
    const bool added =
        FcPatternAddString(pattern.get(), FC_FAMILY,
                           reinterpret_cast<const FcChar8*>(family.c_str())) == FcTrue &&
        FcPatternAddInteger(pattern.get(), FC_WEIGHT,
                            layout.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR) == FcTrue &&
        FcPatternAddInteger(pattern.get(), FC_SLANT,
                            layout.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN) == FcTrue &&
        FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern) == FcTrue;
    if (!added) return nullptr;
    FcDefaultSubstitute(pattern.get());
    return pattern;
}

bool has_character(FcPattern* font, char32_t code_point) {
    FcCharSet* characters = nullptr;
    return FcPatternGetCharSet(font, FC_CHARSET, 0, &characters) == FcResultMatch &&
           FcCharSetHasChar(characters, code_point) == FcTrue;
}

// A font of TrueType outlines; a colour font of bitmaps (CBDT, sbix) has none to embed.
bool is_true_type(FcPattern* font) {
    FcChar8* format = nullptr;
    FcBool outline = FcFalse;
    return FcPatternGetString(font, FC_FONTFORMAT, 0, &format) == FcResultMatch &&
           reinterpret_cast<const char*>(format) == kTrueType &&
           FcPatternGetBool(font, FC_OUTLINE, 0, &outline) == FcResultMatch && outline == FcTrue;
}

// Whether the opened face has the glyph outlines a subset is made of.
bool has_outlines(FT_Face face) {
    FT_ULong length = 0;
    return FT_Load_Sfnt_Table(face, TTAG_glyf, 0, nullptr, &length) == 0 && length > 0;
}

// The glyph's advance in thousandths of an em, as the font has it, unhinted.
int32_t glyph_width(FT_Face face, uint32_t index) {
    FT_Fixed advance = 0;
    if (FT_Get_Advance(face, index, FT_LOAD_NO_SCALE, &advance) != 0 || face->units_per_EM == 0) {
        return 0;
    }
    return static_cast<int32_t>(
        std::lround(static_cast<double>(advance) * kThousandths / face->units_per_EM));
}

}  // namespace

struct PdfFonts::Fonts {
    PdfLayout layout;
    PatternPtr request;
    LibraryPtr library;
    FontSetPtr sorted;           // the face first, then the fallbacks in fontconfig's order
    std::vector<FacePtr> faces;  // by number in sorted: opened when first needed
    std::vector<bool> unusable;  // by number in sorted: could not be opened or embedded
    std::vector<PdfFont> used;   // by number in sorted
    std::size_t face_font = 0;   // the first font that can be used
    std::array<std::optional<PdfGlyph>, kFirstNonAscii> ascii;
    std::unordered_map<char32_t, PdfGlyph> others;
};

namespace {

using Fonts = PdfFonts::Fonts;

// Whether fontconfig would have drawn the font bolder or slanted for the request: a weight
// or slant it lacks made up.
void add_synthetic_style(const Fonts& fonts, std::size_t number, PdfFont& font) {
    const PatternPtr prepared(
        FcFontRenderPrepare(nullptr, fonts.request.get(), fonts.sorted->fonts[number]));
    if (!prepared) return;
    FcBool embolden = FcFalse;
    if (FcPatternGetBool(prepared.get(), FC_EMBOLDEN, 0, &embolden) == FcResultMatch) {
        font.embolden = embolden == FcTrue;
    }
    FcMatrix* matrix = nullptr;
    if (FcPatternGetMatrix(prepared.get(), FC_MATRIX, 0, &matrix) == FcResultMatch) {
        font.slant = matrix->xy;
    }
}

// The face of a font that a PDF can embed, its file and index noted in the font; null when
// there is none.
FacePtr embeddable_face(const Fonts& fonts, FcPattern* pattern, PdfFont& font) {
    FcChar8* file = nullptr;
    int index = 0;
    if (!is_true_type(pattern) || FcPatternGetString(pattern, FC_FILE, 0, &file) != FcResultMatch) {
        return nullptr;
    }
    if (FcPatternGetInteger(pattern, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
    FT_Face opened = nullptr;
    if (FT_New_Face(fonts.library.get(), reinterpret_cast<const char*>(file), index, &opened) !=
        0) {
        return nullptr;
    }
    FacePtr face(opened);
    if (!has_outlines(opened) || opened->units_per_EM == 0) return nullptr;
    font.file = reinterpret_cast<const char*>(file);
    font.face_index = index;
    return face;
}

// The sorted font's face, opened when first asked for; null when it cannot be used, and
// then never tried again.
FT_Face opened_face(Fonts& fonts, std::size_t number) {
    FacePtr& face = fonts.faces.at(number);
    if (face || fonts.unusable.at(number)) return face.get();
    PdfFont& font = fonts.used.at(number);
    face = embeddable_face(fonts, fonts.sorted->fonts[number], font);
    if (!face) {
        fonts.unusable.at(number) = true;
        return nullptr;
    }
    add_synthetic_style(fonts, number, font);
    return face.get();
}

// On the grid a glyph advances by the columns it fills, whatever its own advance: a reader
// then takes the characters of a row for one word, wide ones and those of a fallback font
// too. A mark keeps its own advance, by which it is put back on the character before it.
int32_t advance_width(const Fonts& fonts, const PdfFont& font, int32_t width, int32_t columns) {
    if (fonts.layout.proportional || columns == 0) return width;
    const double em = fonts.layout.font_size * font.horizontal_scale;
    return static_cast<int32_t>(std::lround(columns * fonts.layout.column / em * kThousandths));
}

PdfGlyph glyph_of(Fonts& fonts, std::size_t number, uint32_t index, char32_t code_point) {
    PdfFont& font = fonts.used.at(number);
    PdfGlyph glyph;
    glyph.columns = static_cast<int32_t>(runtime::character_cells(code_point));
    const int32_t width =
        advance_width(fonts, font, glyph_width(fonts.faces.at(number).get(), index), glyph.columns);
    font.glyphs.emplace(index, PdfGlyphUse{code_point, width});
    glyph.index = index;
    glyph.font = number;
    glyph.advance = width / kThousandths * fonts.layout.font_size * font.horizontal_scale;
    return glyph;
}

// The first font in fontconfig's order that has the character, else the face's box.
PdfGlyph resolve(Fonts& fonts, char32_t code_point) {
    for (std::size_t number = 0; number < fonts.faces.size(); ++number) {
        if (!has_character(fonts.sorted->fonts[number], code_point)) continue;
        FT_Face face = opened_face(fonts, number);
        if (face == nullptr) continue;
        const auto index = static_cast<uint32_t>(FcFreeTypeCharIndex(face, code_point));
        if (index == 0) continue;
        return glyph_of(fonts, number, index, code_point);
    }
    PdfGlyph box;
    box.font = fonts.face_font;
    PdfFont& font = fonts.used.at(box.font);
    const int32_t width = glyph_width(fonts.faces.at(box.font).get(), 0);
    font.glyphs.emplace(0, PdfGlyphUse{code_point, width});
    box.advance = width / kThousandths * fonts.layout.font_size * font.horizontal_scale;
    box.columns = static_cast<int32_t>(runtime::character_cells(code_point));
    return box;
}

// The file of the font fontconfig puts first, which the face would have been; "fontconfig"
// when it names none.
std::string first_font_file(const Fonts& fonts) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(fonts.sorted->fonts[0], FC_FILE, 0, &file) != FcResultMatch) {
        return std::string(kFontconfigName);
    }
    return reinterpret_cast<const char*>(file);
}

// Opens the face, the first font that can be used, its fixed-pitch form condensed to a column
// per character.
bool open_face(Fonts& fonts) {
    FT_Face face = nullptr;
    while (fonts.face_font < fonts.faces.size()) {
        face = opened_face(fonts, fonts.face_font);
        if (face != nullptr) break;
        ++fonts.face_font;
    }
    if (face == nullptr) return false;
    if (fonts.layout.proportional) return true;
    const int32_t width = glyph_width(face, FcFreeTypeCharIndex(face, kWidthSample));
    if (width > 0) {
        // In the hundred-thousandths a content stream gives it with: each glyph advances
        // by exactly what the content stream makes of it.
        const double scale = fonts.layout.column / (width / kThousandths * fonts.layout.font_size);
        fonts.used.at(fonts.face_font).horizontal_scale =
            std::round(scale * kScalePrecision) / kScalePrecision;
    }
    return true;
}

}  // namespace

platform::Expected<PdfFonts, platform::Failure> PdfFonts::open(const PdfLayout& layout) {
    const auto not_loaded = [](std::string name, std::string_view reason) {
        return platform::failure(platform::Action::load, std::move(name), std::string(reason));
    };
    const std::string fontconfig(kFontconfigName);
    auto fonts = std::make_unique<Fonts>();
    fonts->layout = layout;
    fonts->request = face_request(layout);
    if (!fonts->request) return not_loaded(fontconfig, kNoRequestReason);
    FcResult result = FcResultNoMatch;
    fonts->sorted.reset(FcFontSort(nullptr, fonts->request.get(), FcTrue, nullptr, &result));
    if (!fonts->sorted || fonts->sorted->nfont <= 0) return not_loaded(fontconfig, kNoFontReason);
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return not_loaded(fontconfig, kNoFreeTypeReason);
    fonts->library.reset(library);
    fonts->faces.resize(static_cast<std::size_t>(fonts->sorted->nfont));
    fonts->unusable.resize(fonts->faces.size());
    fonts->used.resize(fonts->faces.size());
    if (!open_face(*fonts)) return not_loaded(first_font_file(*fonts), kNotEmbeddableReason);
    return PdfFonts(std::move(fonts));
}

PdfFonts::PdfFonts(std::unique_ptr<Fonts> fonts) : fonts_(std::move(fonts)) {}
PdfFonts::PdfFonts(PdfFonts&& other) noexcept = default;
PdfFonts& PdfFonts::operator=(PdfFonts&& other) noexcept = default;
PdfFonts::~PdfFonts() = default;

const PdfGlyph& PdfFonts::glyph(char32_t code_point) {
    Fonts& fonts = *fonts_;
    if (code_point < kFirstNonAscii) {
        std::optional<PdfGlyph>& known = fonts.ascii.at(code_point);
        if (!known) known = resolve(fonts, code_point);
        return *known;
    }
    auto known = fonts.others.find(code_point);
    if (known == fonts.others.end()) {
        known = fonts.others.emplace(code_point, resolve(fonts, code_point)).first;
    }
    return known->second;
}

std::size_t PdfFonts::face_font() const {
    return fonts_->face_font;
}

std::size_t PdfFonts::size() const {
    return fonts_->used.size();
}

const PdfFont& PdfFonts::font(std::size_t number) const {
    return fonts_->used.at(number);
}

FT_Face PdfFonts::face(std::size_t number) const {
    return fonts_->faces.at(number).get();
}

}  // namespace jetlist::printer
