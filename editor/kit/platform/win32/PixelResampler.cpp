// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/kit/platform/win32/PixelResampler.h"

#include <algorithm>
#include <cmath>

namespace Kit::Platform
{

namespace
{

// A source pixel index and its share of one target pixel, normalised so each pixel's shares add to
// 1.
struct Tap
{
    int32_t index;
    double weight;
};

// For each of targetSize pixels, the source pixels it is made of and their weights.
std::vector<std::vector<Tap>> tapsFor(int32_t sourceSize, int32_t targetSize)
{
    // A tent filter: when shrinking, its radius is the scale so every source pixel under a target
    // pixel counts; when enlarging it is 1, which is linear interpolation.
    const double scale = double(sourceSize) / targetSize;
    const double radius = std::max(scale, 1.0);
    std::vector<std::vector<Tap>> taps(static_cast<size_t>(targetSize));
    for (int32_t i = 0; i < targetSize; ++i)
    {
        // Example, 4 pixels to 2: scale and radius 2, pixel 0 centres at 0.5, sources -1, 0, 1, 2
        // weigh 0.25, 0.75, 0.75, 0.25, which normalise to 0.125, 0.375, 0.375, 0.125.
        const double centre = (i + 0.5) * scale - 0.5;
        const auto first = static_cast<int32_t>(std::floor(centre - radius));
        const auto last = static_cast<int32_t>(std::ceil(centre + radius));
        double total = 0;
        for (int32_t s = first; s <= last; ++s)
        {
            const double weight = 1.0 - std::abs(s - centre) / radius;
            if (weight <= 0)
                continue;
            // Indices past the edges are clamped, so edge pixels repeat; in the example above
            // pixel 0 ends with 0.5.
            taps[i].push_back({std::clamp(s, 0, sourceSize - 1), weight});
            total += weight;
        }
        for (Tap& tap : taps[i])
            tap.weight /= total;
    }
    return taps;
}

// One pass along x (step 4 between neighbours) or y (step 4 * width).
PixelImage resampleAxis(const PixelImage& source, int32_t width, int32_t height, bool alongX)
{
    PixelImage target{width, height, std::vector<uint8_t>(size_t(width) * height * 4)};
    const auto taps = alongX ? tapsFor(source.width, width) : tapsFor(source.height, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
        {
            double sums[4] = {};
            for (const Tap& tap : taps[alongX ? x : y])
            {
                // Along x a tap moves within row y; along y it moves down column x of the source.
                const size_t at = (size_t(alongX ? y : tap.index) * source.width +
                                   size_t(alongX ? tap.index : x)) *
                                  4;
                for (int c = 0; c < 4; ++c)
                    sums[c] += tap.weight * source.pixels[at + c];
            }
            const size_t out = (size_t(y) * width + x) * 4;
            for (int c = 0; c < 4; ++c)
                target.pixels[out + c] =
                    static_cast<uint8_t>(std::clamp(std::lround(sums[c]), 0L, 255L));
        }
    return target;
}

} // namespace

PixelImage resamplePixels(const PixelImage& source, int32_t width, int32_t height)
{
    // Resamples across first, keeping the source height, then down; the four channels are filtered
    // on their own.
    return resampleAxis(resampleAxis(source, width, source.height, true), width, height, false);
}

} // namespace Kit::Platform
