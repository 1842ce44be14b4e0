#include "listing/paper_colour.h"

#include <array>
#include <cmath>

namespace jetlist::printer {

namespace {

constexpr int kRedShift = 16;
constexpr int kGreenShift = 8;
constexpr uint32_t kChannelMask = 0xFF;
constexpr double kFullChannel = 255.0;
// sRGB's transfer function and the weights of relative luminance (WCAG 2).
constexpr double kLinearLimit = 0.04045;
constexpr double kLinearSlope = 12.92;
constexpr double kOffset = 0.055;
constexpr double kGamma = 2.4;
constexpr std::array<double, 3> kWeights = {0.2126, 0.7152, 0.0722};
// The contrast formula's allowance for flare: (lighter + 0.05) / (darker + 0.05).
constexpr double kFlare = 0.05;
// Halvings of the scale: far finer than a channel's step.
constexpr int kSearchSteps = 24;

using Channels = std::array<double, 3>;  // red, green, blue from 0 to 255

Channels channels_of(uint32_t colour) {
    return {static_cast<double>((colour >> kRedShift) & kChannelMask),
            static_cast<double>((colour >> kGreenShift) & kChannelMask),
            static_cast<double>(colour & kChannelMask)};
}

double linear(double channel) {
    const double value = channel / kFullChannel;
    if (value <= kLinearLimit) return value / kLinearSlope;
    return std::pow((value + kOffset) / (1 + kOffset), kGamma);
}

double luminance(const Channels& channels) {
    double sum = 0;
    for (std::size_t i = 0; i < channels.size(); ++i)
        sum += kWeights.at(i) * linear(channels.at(i));
    return sum;
}

// The channels scaled and rounded down, so that the colour is never lighter than the scale.
Channels scaled(const Channels& channels, double scale) {
    Channels out{};
    for (std::size_t i = 0; i < channels.size(); ++i)
        out.at(i) = std::floor(channels.at(i) * scale);
    return out;
}

double contrast(const Channels& channels) {
    return (1 + kFlare) / (luminance(channels) + kFlare);
}

uint32_t colour_of(const Channels& channels) {
    return static_cast<uint32_t>(channels[0]) << kRedShift |
           static_cast<uint32_t>(channels[1]) << kGreenShift | static_cast<uint32_t>(channels[2]);
}

}  // namespace

uint32_t readable_on_paper(uint32_t colour) {
    const Channels channels = channels_of(colour);
    if (contrast(channels) >= kLeastPaperContrast) return colour;
    // The largest scale that reads well: luminance grows with the scale.
    double dark = 0;
    double light = 1;
    for (int step = 0; step < kSearchSteps; ++step) {
        const double middle = (dark + light) / 2;
        (contrast(scaled(channels, middle)) >= kLeastPaperContrast ? dark : light) = middle;
    }
    return colour_of(scaled(channels, dark));
}

}  // namespace jetlist::printer
