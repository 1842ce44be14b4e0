#include "runtime/unaccented_forms.h"

#include <utf8proc.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

namespace jetlist::runtime {

namespace {

// Room for any canonical decomposition of one character (the longest has four code points).
constexpr std::size_t kDecompositionRoom = 8;
using CodePoints = std::array<utf8proc_int32_t, kDecompositionRoom>;

bool is_combining_mark(utf8proc_int32_t code_point) {
    const utf8proc_category_t category = utf8proc_category(code_point);
    return category == UTF8PROC_CATEGORY_MN || category == UTF8PROC_CATEGORY_MC ||
           category == UTF8PROC_CATEGORY_ME;
}

void append_utf8(utf8proc_int32_t code_point, std::string& text) {
    std::array<utf8proc_uint8_t, 4> bytes{};
    const utf8proc_ssize_t size = utf8proc_encode_char(code_point, bytes.data());
    text.append(reinterpret_cast<const char*>(bytes.data()), static_cast<std::size_t>(size));
}

// The first `length` code points composed again (u and the diaeresis back into ü), as UTF-8.
std::string recomposed(CodePoints code_points, std::size_t length) {
    const utf8proc_ssize_t composed = utf8proc_normalize_utf32(
        code_points.data(), static_cast<utf8proc_ssize_t>(length), UTF8PROC_COMPOSE);
    std::string text;
    for (utf8proc_ssize_t i = 0; i < composed; ++i) {
        append_utf8(code_points[static_cast<std::size_t>(i)], text);
    }
    return text;
}

}  // namespace

std::vector<std::string> unaccented_forms(char32_t code_point) {
    CodePoints decomposition{};
    int boundary_class = 0;
    const utf8proc_ssize_t size =
        utf8proc_decompose_char(static_cast<utf8proc_int32_t>(code_point), decomposition.data(),
                                kDecompositionRoom, UTF8PROC_DECOMPOSE, &boundary_class);
    if (size <= 0 || static_cast<std::size_t>(size) > kDecompositionRoom) return {};
    const auto length = static_cast<std::size_t>(size);
    // The base keeps its first code point, even where that is a mark itself.
    std::size_t shortest = length;
    while (shortest > 1 && is_combining_mark(decomposition[shortest - 1])) --shortest;

    std::string itself;
    append_utf8(static_cast<utf8proc_int32_t>(code_point), itself);
    std::vector<std::string> forms;
    for (std::size_t kept = length; kept >= shortest; --kept) {
        std::string form = recomposed(decomposition, kept);
        if (form != itself && std::find(forms.begin(), forms.end(), form) == forms.end()) {
            forms.push_back(std::move(form));
        }
    }
    return forms;
}

}  // namespace jetlist::runtime
