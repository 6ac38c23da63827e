// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/render/SignalLevels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace
{
// One second of 1000 Hz at 48000 Hz holds whole cycles, so the peak reaches 1, which is 0 dB, and
// the RMS is 1 / sqrt(2), which is 20·log10(0.7071) ≈ −3.01 dB.
TEST(SignalLevels, FullScaleSineIsZeroPeakAndMinusThreeRms)
{
    std::vector<float> sine(48000);
    for (size_t i = 0; i < sine.size(); ++i)
        sine[i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * 1000.0 * i / 48000.0));
    const auto levels = SignalLevels::measure(sine);
    EXPECT_NEAR(levels.peakDb, 0.0, 0.01);
    EXPECT_NEAR(levels.rmsDb, -3.01, 0.01);
}

TEST(SignalLevels, HalfScaleConstantAndSilence)
{
    // A constant −0.5 gives a peak and an RMS of magnitude 0.5 whatever its sign, both
    // 20·log10(0.5) ≈ −6.02 dB.
    const std::vector<float> half(100, -0.5f);
    const auto levels = SignalLevels::measure(half);
    EXPECT_NEAR(levels.peakDb, -6.02, 0.01);
    EXPECT_NEAR(levels.rmsDb, -6.02, 0.01);
    const auto silent = SignalLevels::measure(std::vector<float>(100, 0.0f));
    // Silence yields levels that formatDb prints as "-inf", while −6.0206 is printed with two
    // decimals as "-6.02".
    EXPECT_EQ(SignalLevels::formatDb(silent.peakDb), "-inf");
    EXPECT_EQ(SignalLevels::formatDb(silent.rmsDb), "-inf");
    EXPECT_EQ(SignalLevels::formatDb(-6.0206), "-6.02");
}
} // namespace
