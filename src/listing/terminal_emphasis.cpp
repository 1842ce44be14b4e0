#include "listing/terminal_emphasis.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "listing/paper_colour.h"

namespace jetlist::printer {

namespace {

// The eight colours of a terminal's palette as they print well on white paper (its bright
// forms alike): darker than on a screen, so that they stay readable, and in grey apart.
// Every other colour is darkened to read on paper (readable_on_paper).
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
    kExtendedBackground = 48,
    kExtendedUnderlineColour = 58,
    kBrightForeground = 90,
    kIndexedColour = 5,
    kDirectColour = 2,
    kLastUnderlineStyle = 5,  // 4:1 to 4:5: single, double, curly, dotted, dashed
    kLargestChannel = 255,
    kLargestIndex = 255,
};

// A parameter and its sub-parameters, the parts its colons separate ("38:2::255:0:0").
using Parameter = std::vector<int>;

// The parameters; an empty one (or part) is 0, a number too large to matter is cut.
std::vector<Parameter> parameters_of(std::string_view text) {
    constexpr int kLargeEnough = 100000;
    std::vector<Parameter> parameters(1, Parameter(1, 0));
    for (const char c : text) {
        if (c == ';') {
            parameters.emplace_back(1, 0);
        } else if (c == ':') {
            parameters.back().push_back(0);
        } else if (c >= '0' && c <= '9' && parameters.back().back() < kLargeEnough) {
            parameters.back().back() = parameters.back().back() * 10 + (c - '0');
        }
    }
    return parameters;
}

// One of the 256 colours: the palette, a 6x6x6 cube, a ramp of greys; nothing past 255.
std::optional<uint32_t> indexed_colour(int index) {
    constexpr int kCubeStart = 16;
    constexpr int kGreyStart = 232;
    if (index < 0 || index > kLargestIndex) return std::nullopt;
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

// A colour of red, green and blue; nothing when a part is past 255, as no colour is.
std::optional<uint32_t> direct_colour(int red, int green, int blue) {
    if (red > kLargestChannel || green > kLargestChannel || blue > kLargestChannel) {
        return std::nullopt;
    }
    return static_cast<uint32_t>(red) << 16 | static_cast<uint32_t>(green) << 8 |
           static_cast<uint32_t>(blue);
}

// The colour of an extended colour parameter (38, 48, 58) whose parts are the parameters
// after it ("38;5;n", "38;2;r;g;b"); `at` moves past them. When they make no colour, the
// rest cannot be told from parts and is passed over.
std::optional<uint32_t> following_colour(const std::vector<Parameter>& parameters,
                                         std::size_t& at) {
    const auto value = [&](std::size_t i) { return parameters[i].front(); };
    if (at + 1 < parameters.size() && value(at) == kIndexedColour) {
        const int index = value(at + 1);
        at += 2;
        return indexed_colour(index);
    }
    if (at + 3 < parameters.size() && value(at) == kDirectColour) {
        const std::optional<uint32_t> colour =
            direct_colour(value(at + 1), value(at + 2), value(at + 3));
        at += 4;
        return colour;
    }
    at = parameters.size();
    return std::nullopt;
}

// The colour of an extended colour parameter in the colon form: "38:5:n", "38:2:space:r:g:b"
// as ITU T.416 writes it, or "38:2:r:g:b" as many programs do.
std::optional<uint32_t> colon_colour(const Parameter& parameter) {
    constexpr std::size_t kWithSpace = 6;
    constexpr std::size_t kWithoutSpace = 5;
    if (parameter.size() >= 3 && parameter[1] == kIndexedColour) {
        return indexed_colour(parameter[2]);
    }
    if (parameter[1] != kDirectColour) return std::nullopt;
    if (parameter.size() >= kWithSpace) {
        return direct_colour(parameter[3], parameter[4], parameter[5]);
    }
    if (parameter.size() == kWithoutSpace) {
        return direct_colour(parameter[2], parameter[3], parameter[4]);
    }
    return std::nullopt;
}

void set_colour(std::optional<uint32_t> colour, Emphasis& emphasis) {
    if (colour) emphasis.colour = readable_on_paper(*colour);
}

// A parameter with sub-parameters: a foreground colour, or an underline's style (4:0 none,
// 4:1 to 4:5 a line); the others have no form on paper.
void apply_parts(const Parameter& parameter, Emphasis& emphasis) {
    if (parameter.front() == kExtendedForeground) {
        set_colour(colon_colour(parameter), emphasis);
    } else if (parameter.front() == kUnderline && parameter[1] <= kLastUnderlineStyle) {
        emphasis.underline = parameter[1] != 0;
    }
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
        set_colour(kPalette.at(static_cast<std::size_t>(value - kForeground)), emphasis);
    } else if (value >= kBrightForeground && value < kBrightForeground + 8) {
        set_colour(kPalette.at(static_cast<std::size_t>(value - kBrightForeground)), emphasis);
    }
}

}  // namespace

void apply_graphic_rendition(std::string_view parameters, Emphasis& emphasis) {
    const std::vector<Parameter> values = parameters_of(parameters);
    for (std::size_t at = 0; at < values.size();) {
        const Parameter& parameter = values[at++];
        const int value = parameter.front();
        if (parameter.size() > 1) {
            apply_parts(parameter, emphasis);
        } else if (value == kExtendedForeground) {
            set_colour(following_colour(values, at), emphasis);
        } else if (value == kExtendedBackground || value == kExtendedUnderlineColour) {
            // Its parts are no faces of their own: "48;5;1" is no bold.
            static_cast<void>(following_colour(values, at));
        } else {
            apply(value, emphasis);
        }
    }
    // A terminal's colour prints bold where a writer has no colour.
    emphasis.colour_prints_bold = emphasis.colour != kNoColour;
}

}  // namespace jetlist::printer
