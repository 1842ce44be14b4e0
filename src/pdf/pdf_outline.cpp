#include "pdf/pdf_outline.h"

#include FT_OUTLINE_H

#include <array>
#include <initializer_list>
#include <string_view>

#include "pdf/pdf_format.h"

namespace jetlist::printer {

namespace {

// The path operators, their points scaled to the em.
constexpr std::string_view kMoveFormat = "%n %n m\n";
constexpr std::string_view kLineFormat = "%n %n l\n";
constexpr std::string_view kCurveFormat = "%n %n %n %n %n %n c\n";
constexpr std::string_view kFill = "f\n";
// A quadratic control point lies two thirds of the way to a cubic one's.
constexpr double kTwoThirds = 2.0 / 3.0;

// The path so far, where it stands (for the conversion of quadratic segments), and the
// size of the em in the font's units.
struct Path {
    std::string text;
    FT_Vector at{};
    double em = 1;
};

// A segment to a point: the operator's format filled with the points before it.
int segment_to(void* user, std::string_view format, std::initializer_list<double> coordinates,
               const FT_Vector* to) {
    auto* path = static_cast<Path*>(user);
    std::array<double, 6> scaled{};
    std::size_t count = 0;
    for (const double coordinate : coordinates) scaled.at(count++) = coordinate / path->em;
    append_pdf(path->text, format,
               {scaled[0], scaled[1], scaled[2], scaled[3], scaled[4], scaled[5]});
    path->at = *to;
    return 0;
}

double along(FT_Pos coordinate) {
    return static_cast<double>(coordinate);
}

int move_to(const FT_Vector* to, void* user) {
    return segment_to(user, kMoveFormat, {along(to->x), along(to->y)}, to);
}

int line_to(const FT_Vector* to, void* user) {
    return segment_to(user, kLineFormat, {along(to->x), along(to->y)}, to);
}

int cubic_to(const FT_Vector* first, const FT_Vector* second, const FT_Vector* to, void* user) {
    return segment_to(user, kCurveFormat,
                      {along(first->x), along(first->y), along(second->x), along(second->y),
                       along(to->x), along(to->y)},
                      to);
}

double toward(FT_Pos from, FT_Pos control) {
    return static_cast<double>(from) + kTwoThirds * static_cast<double>(control - from);
}

int conic_to(const FT_Vector* control, const FT_Vector* to, void* user) {
    const FT_Vector at = static_cast<Path*>(user)->at;
    return segment_to(
        user, kCurveFormat,
        {toward(at.x, control->x), toward(at.y, control->y), toward(to->x, control->x),
         toward(to->y, control->y), along(to->x), along(to->y)},
        to);
}

}  // namespace

std::string glyph_path(FT_Face face, uint32_t index) {
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0 ||
        face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
        return "";
    }
    const FT_Outline_Funcs funcs{move_to, line_to, conic_to, cubic_to, 0, 0};
    Path path;
    path.em = face->units_per_EM == 0 ? 1 : face->units_per_EM;
    if (FT_Outline_Decompose(&face->glyph->outline, &funcs, &path) != 0) return "";
    path.text += kFill;
    return path.text;
}

}  // namespace jetlist::printer
