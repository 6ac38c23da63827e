// SPDX-License-Identifier: GPL-3.0-or-later
// What the click tests of the switches measure: a sine to switch over, and the largest jump
// between neighbouring samples, which a hard switch makes far larger than the sine's own.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

namespace SwitchClick
{

// A sine of amplitude 0.5 whose period is `period` frames.
inline std::vector<float> sine(size_t frames, double period)
{
    std::vector<float> samples(frames);
    for (size_t frame = 0; frame < frames; ++frame)
        samples[frame] = 0.5f * static_cast<float>(std::sin(2.0 * std::numbers::pi *
                                                            static_cast<double>(frame) / period));
    return samples;
}

// The largest difference between neighbouring samples of x[begin, end).
template <typename Sample> float largestStep(const std::vector<Sample>& x, size_t begin, size_t end)
{
    double largest = 0.0;
    for (size_t i = begin + 1; i < std::min(end, x.size()); ++i)
        largest = std::max(largest, std::abs(static_cast<double>(x[i] - x[i - 1])));
    return static_cast<float>(largest);
}

} // namespace SwitchClick
