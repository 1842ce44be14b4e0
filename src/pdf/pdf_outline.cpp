#include "pdf/pdf_outline.h"

#include FT_OUTLINE_H

#include <string_view>

#include "pdf/pdf_file.h"

namespace jetlist::printer {

namespace {

constexpr std::string_view kMove = " m\n";
constexpr std::string_view kLine = " l\n";
constexpr std::string_view kCurve = " c\n";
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

void append_point(Path& path, double x, double y) {
    append_number(path.text, x / path.em);
    path.text += ' ';
    append_number(path.text, y / path.em);
}

int move_to(const FT_Vector* to, void* user) {
    auto* path = static_cast<Path*>(user);
    append_point(*path, static_cast<double>(to->x), static_cast<double>(to->y));
    path->text += kMove;
    path->at = *to;
    return 0;
}

int line_to(const FT_Vector* to, void* user) {
    auto* path = static_cast<Path*>(user);
    append_point(*path, static_cast<double>(to->x), static_cast<double>(to->y));
    path->text += kLine;
    path->at = *to;
    return 0;
}

int cubic_to(const FT_Vector* first, const FT_Vector* second, const FT_Vector* to, void* user) {
    auto* path = static_cast<Path*>(user);
    for (const FT_Vector* point : {first, second, to}) {
        append_point(*path, static_cast<double>(point->x), static_cast<double>(point->y));
        path->text += ' ';
    }
    path->text.pop_back();
    path->text += kCurve;
    path->at = *to;
    return 0;
}

double toward(FT_Pos from, FT_Pos control) {
    return static_cast<double>(from) + kTwoThirds * static_cast<double>(control - from);
}

int conic_to(const FT_Vector* control, const FT_Vector* to, void* user) {
    auto* path = static_cast<Path*>(user);
    append_point(*path, toward(path->at.x, control->x), toward(path->at.y, control->y));
    path->text += ' ';
    append_point(*path, toward(to->x, control->x), toward(to->y, control->y));
    path->text += ' ';
    append_point(*path, static_cast<double>(to->x), static_cast<double>(to->y));
    path->text += kCurve;
    path->at = *to;
    return 0;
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
