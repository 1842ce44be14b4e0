#include "printer/terminal_emphasis.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace jetlist::printer {

namespace {

// The eight colours of a terminal's palette as they print well on white paper (its bright
// forms alike): darker than on a screen, so that they stay readable, and in grey apart.
constexpr std::array<uint32_t, 8> kPalette = {
    0x000000,  // black
    0xB00000,  // red
    0x007000,  // green
    0x806000,  // yellow
    0x0030C0,  // blue
    0x900090,  // magenta
    0x007080,  // cyan
    0x606060,  // white, grey on paper
};

enum : int {
    kReset = 0,
    kBold = 1,
    kItalic = 3,
    kUnderline = 4,
    kNormalWeight = 22,
    kNotItalic = 23,
    kNotUnderlined = 24,
    kForeground = 30,
    kExtendedForeground = 38,
    kDefaultForeground = 39,
    kBrightForeground = 90,
    kIndexedColour = 5,
    kDirectColour = 2,
};

// The numbers of the parameters; an empty one is 0, a number too large to matter is cut.
std::vector<int> numbers(std::string_view parameters) {
    std::vector<int> values(1, 0);
    for (const char c : parameters) {
        if (c == ';' || c == ':') {
            values.push_back(0);
        } else if (c >= '0' && c <= '9' && values.back() < 100000) {
            values.back() = values.back() * 10 + (c - '0');
        }
    }
    return values;
}

// One of the 256 colours: the palette, a 6x6x6 cube, a ramp of greys.
uint32_t indexed_colour(int index) {
    constexpr int kCubeStart = 16;
    constexpr int kGreyStart = 232;
    if (index < kCubeStart) return kPalette.at(static_cast<std::size_t>(index % 8));
    if (index < kGreyStart) {
        const int cube = index - kCubeStart;
        const auto level = [](int step) {
            return static_cast<uint32_t>(step == 0 ? 0 : 55 + step * 40);
        };
        return level(cube / 36) << 16 | level(cube / 6 % 6) << 8 | level(cube % 6);
    }
    const auto grey = static_cast<uint32_t>(8 + (index - kGreyStart) * 10);
    return grey << 16 | grey << 8 | grey;
}

// The colour of a 38 parameter and how many parameters it took after the 38.
std::optional<uint32_t> extended_colour(const std::vector<int>& values, std::size_t& at) {
    if (at + 1 < values.size() && values[at] == kIndexedColour) {
        const int index = values[at + 1];
        at += 2;
        if (index < 0 || index > 255) return std::nullopt;
        return indexed_colour(index);
    }
    if (at + 3 < values.size() && values[at] == kDirectColour) {
        const auto part = [&](std::size_t i) { return static_cast<uint32_t>(values[i] & 0xFF); };
        const uint32_t colour = part(at + 1) << 16 | part(at + 2) << 8 | part(at + 3);
        at += 4;
        return colour;
    }
    at = values.size();
    return std::nullopt;
}

void apply(int value, Emphasis& emphasis) {
    switch (value) {
        case kReset:
            emphasis = {};
            return;
        case kBold:
            emphasis.bold = true;
            return;
        case kItalic:
            emphasis.italic = true;
            return;
        case kUnderline:
            emphasis.underline = true;
            return;
        case kNormalWeight:
            emphasis.bold = false;
            return;
        case kNotItalic:
            emphasis.italic = false;
            return;
        case kNotUnderlined:
            emphasis.underline = false;
            return;
        case kDefaultForeground:
            emphasis.colour = kNoColour;
            return;
        default:
            break;
    }
    if (value >= kForeground && value < kForeground + 8) {
        emphasis.colour = kPalette.at(static_cast<std::size_t>(value - kForeground));
    } else if (value >= kBrightForeground && value < kBrightForeground + 8) {
        emphasis.colour = kPalette.at(static_cast<std::size_t>(value - kBrightForeground));
    }
}

}  // namespace

void apply_graphic_rendition(std::string_view parameters, Emphasis& emphasis) {
    const std::vector<int> values = numbers(parameters);
    for (std::size_t at = 0; at < values.size();) {
        const int value = values[at++];
        if (value == kExtendedForeground) {
            const std::optional<uint32_t> colour = extended_colour(values, at);
            if (colour) emphasis.colour = *colour;
            continue;
        }
        apply(value, emphasis);
    }
    // A terminal's colour prints bold where a writer has no colour.
    emphasis.colour_prints_bold = emphasis.colour != kNoColour;
}

}  // namespace jetlist::printer
