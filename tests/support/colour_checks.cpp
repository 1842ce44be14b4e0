/*
 * Computes contrast and hue from the three 8-bit channels of a 0xRRGGBB value, which channel
 * extracts by shift: 16 for red, 8 for green, 0 for blue.
 */
#include "support/colour_checks.h"

#include <algorithm>
#include <cmath>

namespace jetlist::testing {

namespace {

double channel(uint32_t colour, int shift) {
    return static_cast<double>((colour >> shift) & 0xFF);
}

}  // namespace

double contrast_with_white(uint32_t colour) {
    const auto linear = [&](int shift) {
        const double value = channel(colour, shift) / 255;
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    const double luminance = 0.2126 * linear(16) + 0.7152 * linear(8) + 0.0722 * linear(0);
    // White has luminance 1 and gives 1.05 / 1.05 = 1; black has 0 and gives 1.05 / 0.05 = 21.
    return 1.05 / (luminance + 0.05);
}

std::optional<double> hue(uint32_t colour) {
    const double red = channel(colour, 16);
    const double green = channel(colour, 8);
    const double blue = channel(colour, 0);
    const double high = std::max({red, green, blue});
    const double range = high - std::min({red, green, blue});
    // Also keeps the divisions below from dividing by zero.
    if (range == 0) return std::nullopt;
    double sixths = 0;
    if (high == red) {
        // Adding 6 keeps the value positive when blue exceeds green: 0xFF0080 gives -0.5 + 6 = 5.5
        // sixths, about 330 degrees.
        sixths = std::fmod((green - blue) / range + 6, 6);
    } else if (high == green) {
        sixths = (blue - red) / range + 2;
    } else {
        sixths = (red - green) / range + 4;
    }
    return sixths * 60;
}

}  // namespace jetlist::testing
