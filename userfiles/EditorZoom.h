// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cmath>

// The editor sizes a user can choose, "75%" to "200%" in steps of 25 %, and the layout scale
// each stands for. "100%" is 0.6 of the nominal layout, and every label is true relative to
// it: "200%" is twice as wide as "100%" (a scale of 1.2), which the artwork's twice-density
// images still cover sharply. Size indexes (0 for "75%") are what the preferences file keeps.
struct EditorZoom
{
    static constexpr int kSizeCount = 6;
    static constexpr int kSmallestPercent = 75;
    static constexpr int kLargestPercent = 200;
    static constexpr int kStepPercent = 25;
    static constexpr double kScaleAtHundredPercent = 0.6;

    static constexpr int percentOfSize(int index)
    {
        return kSmallestPercent + index * kStepPercent;
    }
    static constexpr double scaleOfPercent(int percent)
    {
        return kScaleAtHundredPercent * percent / 100.0;
    }
    static constexpr double scaleOfSize(int index) { return scaleOfPercent(percentOfSize(index)); }
    // The size nearest to scale, within 0 .. kSizeCount - 1.
    static int sizeOfScale(double scale)
    {
        const auto nearest =
            std::lround((scale * 100.0 / kScaleAtHundredPercent - kSmallestPercent) / kStepPercent);
        return static_cast<int>(std::clamp<long>(nearest, 0, kSizeCount - 1));
    }
};
