// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/JoystickMix.h"

#include <algorithm>

namespace
{
constexpr double kRoot2 = 1.41421356;

// The weights are computed on the 0..254 grid of a 7-bit controller pair.
double gridPosition(double axis)
{
    // Maps an axis of -1 to 1 onto 0 to 254 with 0 at 127, and clamps the result to -1 to 254.
    return std::clamp(127.0 * axis, -128.0, 127.0) + 127.0;
}

float limitedWeight(double weight)
{
    return static_cast<float>(std::max(std::min(weight, 1.0), 0.0));
}
} // namespace

JoystickMix computeJoystickMix(float x, float y, bool rotated)
{
    JoystickMix mix;
    if (rotated)
    {
        mix.acMix = static_cast<float>((x + 1.0) * 0.5);
        mix.bdMix = static_cast<float>((y + 1.0) * 0.5);
    }
    else
    {
        mix.acMix = static_cast<float>(((x - y) / kRoot2 / kRoot2 + 1.0) * 0.5);
        mix.bdMix = static_cast<float>(((x + y) / kRoot2 / kRoot2 + 1.0) * 0.5);
    }

    // The root-2 factors cancel, so the rotated frame is (x + y, y - x): x = 1, y = 0 gives (1,
    // -1).
    const double turnedX = rotated ? (kRoot2 * x + kRoot2 * y) / kRoot2 : x;
    const double turnedY = rotated ? (kRoot2 * y - kRoot2 * x) / kRoot2 : y;
    const double px = gridPosition(turnedX);
    const double py = gridPosition(turnedY);

    // The exact centre gives four equal weights.
    if (px == 127.0 && py == 127.0)
    {
        mix.a = mix.b = mix.c = mix.d = 0.25f;
        return mix;
    }
    // b, c and d are percentages and a takes the remainder; each is limited to 0..1, so they need
    // not sum to 1: at px = py = 254, b is about 100.02 % and clips to 1, while a falls below zero
    // and becomes 0.
    const double b = px * py / 645.0;
    const double c = (255.0 - py) * px / 645.0;
    const double d = (255.0 - px) * (255.0 - py) / 645.0;
    mix.a = limitedWeight((100.0 - b - c - d) / 100.0);
    mix.b = limitedWeight(b / 100.0);
    mix.c = limitedWeight(c / 100.0);
    mix.d = limitedWeight(d / 100.0);
    return mix;
}
