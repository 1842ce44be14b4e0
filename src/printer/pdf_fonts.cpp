/*
 * Finds a layout's fonts through fontconfig, makes them with cairo and maps characters to glyphs.
 * open() sorts the installed fonts for the requested face and makes the first one, fitted to a
 * column when the layout is fixed-pitch. glyph() answers from a cache; on a miss resolve() walks
 * the sorted fonts, making a fallback when it is first needed. A font number indexes both the
 * sorted patterns and the made fonts, so font() must follow the glyph() call that made the font.
 */
#include "printer/pdf_fonts.h"

#include <cairo-ft.h>
#include <fontconfig/fcfreetype.h>
#include <fontconfig/fontconfig.h>

#include <array>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/cell_width.h"

namespace jetlist::printer {

namespace {

constexpr std::string_view kFixedPitchFamily = "DejaVu Sans Mono";
constexpr std::string_view kProportionalFamily = "DejaVu Sans";
// The character whose advance the fixed-pitch face is fitted to a column by.
constexpr char32_t kWidthSample = U'0';
constexpr char32_t kFirstNonAscii = 0x80;

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
// Destroying the set also releases the patterns in it, so code that reads sorted->fonts must not
// free them.
struct FontSetDeleter {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
struct ScaledFontDeleter {
    void operator()(cairo_scaled_font_t* font) const { cairo_scaled_font_destroy(font); }
};
struct OptionsDeleter {
    void operator()(cairo_font_options_t* options) const { cairo_font_options_destroy(options); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;
using FontSetPtr = std::unique_ptr<FcFontSet, FontSetDeleter>;
using ScaledFontPtr = std::unique_ptr<cairo_scaled_font_t, ScaledFontDeleter>;
using OptionsPtr = std::unique_ptr<cairo_font_options_t, OptionsDeleter>;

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
    // The defaults come after the configuration's rules, since they fill in what is still unset;
    // the sort needs both steps.
    FcDefaultSubstitute(pattern.get());
    return pattern;
}

// Outlines as the font draws them: a PDF is not drawn on a pixel grid.
OptionsPtr unhinted_options() {
    OptionsPtr options(cairo_font_options_create());
    cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
    // Hinted metrics are rounded to whole device units, which would spoil the ratio of column to
    // advance in make_face().
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
    return options;
}

// Reads the coverage recorded in the pattern, so a font can be ruled out without being opened. The
// character set belongs to the pattern and is not freed here.
bool has_character(FcPattern* font, char32_t code_point) {
    FcCharSet* characters = nullptr;
    return FcPatternGetCharSet(font, FC_CHARSET, 0, &characters) == FcResultMatch &&
           FcCharSetHasChar(characters, code_point) == FcTrue;
}

// The font's glyph for the character; 0 when it has none.
unsigned long glyph_index(cairo_scaled_font_t* font, char32_t code_point) {
    // A null face means the lock failed and there is nothing to unlock; after a success the unlock
    // must follow.
    FT_Face face = cairo_ft_scaled_font_lock_face(font);
    if (face == nullptr) return 0;
    const unsigned long index = FcFreeTypeCharIndex(face, code_point);
    cairo_ft_scaled_font_unlock_face(font);
    return index;
}

double glyph_advance(cairo_scaled_font_t* font, unsigned long index) {
    const cairo_glyph_t glyph{index, 0, 0};
    cairo_text_extents_t extents{};
    cairo_scaled_font_glyph_extents(font, &glyph, 1, &extents);
    return extents.x_advance;
}

}  // namespace

struct PdfFonts::Fonts {
    PdfLayout layout;
    PatternPtr request;
    FontSetPtr sorted;  // the face first, then the fallbacks in fontconfig's order
    OptionsPtr options = unhinted_options();
    std::vector<ScaledFontPtr> made;  // by number in sorted: made when first needed
    std::array<std::optional<PdfGlyph>, kFirstNonAscii> ascii;
    // glyph() hands out references to these values; a rehash of the map leaves them in place.
    std::unordered_map<char32_t, PdfGlyph> others;
};

namespace {

using Fonts = PdfFonts::Fonts;

// A sorted font at the layout's size, its width scaled; nothing when cairo cannot make it.
ScaledFontPtr scaled_font(const Fonts& fonts, std::size_t number, double width_scale) {
    // A sorted pattern is not complete by itself: this merges it with the request into one that
    // cairo can open.
    const PatternPtr prepared(
        FcFontRenderPrepare(nullptr, fonts.request.get(), fonts.sorted->fonts[number]));
    if (!prepared) return nullptr;
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(prepared.get());
    cairo_matrix_t size{};
    cairo_matrix_init_scale(&size, fonts.layout.font_size * width_scale, fonts.layout.font_size);
    cairo_matrix_t device{};
    cairo_matrix_init_identity(&device);
    ScaledFontPtr font(cairo_scaled_font_create(face, &size, &device, fonts.options.get()));
    cairo_font_face_destroy(face);
    // cairo reports failure through an object in an error state, not a null pointer.
    if (cairo_scaled_font_status(font.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    return font;
}

// Makes the face, its fixed-pitch form condensed to a column per character.
bool make_face(Fonts& fonts) {
    ScaledFontPtr face = scaled_font(fonts, 0, 1.0);
    if (!face) return false;
    if (!fonts.layout.proportional) {
        const double advance = glyph_advance(face.get(), glyph_index(face.get(), kWidthSample));
        // The unscaled face is measured first and then made again: an advance of 6.02 in a column
        // of 6 gives the scale 0.9967. An advance of 0 leaves it unscaled, which also avoids a
        // division by zero.
        if (advance > 0) face = scaled_font(fonts, 0, fonts.layout.column / advance);
        if (!face) return false;
    }
    fonts.made.front() = std::move(face);
    return true;
}

// Fallbacks keep their natural width, so their advance need not match a column. A font that cannot
// be made leaves its slot null and is tried again when a later lookup reaches it.
cairo_scaled_font_t* made_font(Fonts& fonts, std::size_t number) {
    ScaledFontPtr& font = fonts.made.at(number);
    if (!font) font = scaled_font(fonts, number, 1.0);
    return font.get();
}

// The first font in fontconfig's order that has the character, else the face's box.
PdfGlyph resolve(Fonts& fonts, char32_t code_point) {
    PdfGlyph glyph;
    glyph.columns = static_cast<int32_t>(runtime::character_cells(code_point));
    for (std::size_t number = 0; number < fonts.made.size(); ++number) {
        if (!has_character(fonts.sorted->fonts[number], code_point)) continue;
        cairo_scaled_font_t* font = made_font(fonts, number);
        if (font == nullptr) continue;
        const unsigned long index = glyph_index(font, code_point);
        if (index == 0) continue;
        glyph.index = index;
        glyph.font = number;
        glyph.advance = glyph_advance(font, index);
        return glyph;
    }
    // Index and font are still 0 here, the face's box. open() fails without a face, so the first
    // slot is not null.
    glyph.advance = glyph_advance(fonts.made.front().get(), 0);
    return glyph;
}

}  // namespace

std::optional<PdfFonts> PdfFonts::open(const PdfLayout& layout) {
    auto fonts = std::make_unique<Fonts>();
    fonts->layout = layout;
    fonts->request = face_request(layout);
    if (!fonts->request) return std::nullopt;
    FcResult result = FcResultNoMatch;
    // FcTrue trims the list: a font that adds no character to those before it is left out.
    fonts->sorted.reset(FcFontSort(nullptr, fonts->request.get(), FcTrue, nullptr, &result));
    if (!fonts->sorted || fonts->sorted->nfont <= 0) return std::nullopt;
    // One empty slot per sorted font, so that a number means the same in both; make_face() needs
    // the first slot to exist.
    fonts->made.resize(static_cast<std::size_t>(fonts->sorted->nfont));
    if (!make_face(*fonts)) return std::nullopt;
    return PdfFonts(std::move(fonts));
}

PdfFonts::PdfFonts(std::unique_ptr<Fonts> fonts) : fonts_(std::move(fonts)) {}
// Defined here because destroying what the pointer owns needs Fonts complete. A moved-from object
// holds no fonts to look in.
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

cairo_scaled_font_t* PdfFonts::font(std::size_t number) const {
    return fonts_->made.at(number).get();
}

}  // namespace jetlist::printer
