// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/ChorusModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

using ZarnikCore::ChorusModule;

// prepare converts the millisecond range to samples, sizes both lines to 0.2 s and starts the LFO
// unipolar at 0.1 Hz at the given rate.
TEST(ChorusModule, PrepareSizesTheLinesAndTheDelayRange)
{
    for (const double fs : {44100.0, 96000.0})
    {
        ChorusModule chorus;
        chorus.prepare(fs, 8.0, 30.0);
        // At 44.1 kHz, 8 ms is 352.8 samples and 30 ms is 1323 samples.
        EXPECT_DOUBLE_EQ(chorus.minDelaySamples, fs * 8.0 / 1000.0);
        EXPECT_DOUBLE_EQ(chorus.maxDelaySamples, fs * 30.0 / 1000.0);
        EXPECT_EQ(chorus.lineLeft.length(), static_cast<int32_t>(0.2 * fs));
        EXPECT_EQ(chorus.lineRight.length(), static_cast<int32_t>(0.2 * fs));
        EXPECT_EQ(chorus.lfo.sampleRate, fs);
        EXPECT_EQ(chorus.lfo.unipolar, 1);
        EXPECT_EQ(chorus.lfo.frequency, 0.1);
    }
}

TEST(ChorusModule, ZeroDepthHoldsBothDelaysAtNineteenMilliseconds)
{
    const double fs = 44100.0;
    ChorusModule chorus;
    chorus.prepare(fs, 8.0, 30.0);
    // With zero depth the delay sits at the middle of the range, (8 + 30) / 2 = 19 ms, which is
    // 837.9 samples at 44.1 kHz, and stays there on every sample.
    chorus.configure(3.0, 0.0);
    std::vector<double> left(2000);
    std::vector<double> right(2000);
    for (size_t n = 0; n < left.size(); ++n)
    {
        // Both channels carry one impulse and are processed in place, so afterwards the vectors
        // hold the output.
        left[n] = right[n] = n == 0 ? 1.0 : 0.0;
        chorus.process(left[n], right[n]);
        ASSERT_NEAR(chorus.lineLeft.delaySamples, 0.019 * fs, 1e-9);
        ASSERT_NEAR(chorus.lineRight.delaySamples, 0.019 * fs, 1e-9);
    }
    // Dry impulse at once, the wet copy 837.9 samples later (split over two samples).
    for (const std::vector<double>* channel : {&left, &right})
    {
        EXPECT_DOUBLE_EQ((*channel)[0], 0.7);
        double echo = 0.0;
        double weightedTime = 0.0;
        for (size_t n = 1; n < channel->size(); ++n)
        {
            echo += (*channel)[n];
            // Weighting each sample by its index and dividing by the echo's total gives the echo's
            // centre time, which the split between two samples keeps at 837.9.
            weightedTime += (*channel)[n] * static_cast<double>(n);
        }
        EXPECT_NEAR(echo, 0.7, 1e-12);
        EXPECT_NEAR(weightedTime / echo, 0.019 * fs, 1.0);
    }
}

TEST(ChorusModule, FullDepthSweepsEightToThirtyMillisecondsInQuadrature)
{
    const double fs = 44100.0;
    const double rateHz = 2.0;
    // At 2 Hz one LFO cycle is 22050 samples. Two cycles are rendered so that every extreme is
    // seen and the quarter-period offset below stays in range.
    const auto period = static_cast<int32_t>(fs / rateHz);
    ChorusModule chorus;
    chorus.prepare(fs, 8.0, 30.0);
    chorus.configure(rateHz, 1.0);
    std::vector<double> delayLeft;
    std::vector<double> delayRight;
    for (int32_t n = 0; n < 2 * period; ++n)
    {
        double left = std::sin(0.01 * n);
        double right = left;
        chorus.process(left, right);
        delayLeft.push_back(chorus.lineLeft.delaySamples);
        delayRight.push_back(chorus.lineRight.delaySamples);
    }
    for (const auto* delays : {&delayLeft, &delayRight})
    {
        // At full depth both lines sweep from 352.8 to 1323 samples, each within half a sample.
        EXPECT_NEAR(*std::min_element(delays->begin(), delays->end()), 0.008 * fs, 0.5);
        EXPECT_NEAR(*std::max_element(delays->begin(), delays->end()), 0.030 * fs, 0.5);
    }
    // The right delay is where the left one will be a quarter period later.
    const int32_t quarter = period / 4;
    for (int32_t n = 0; n < period; n += 97)
        ASSERT_NEAR(delayRight[static_cast<size_t>(n)], delayLeft[static_cast<size_t>(n + quarter)],
                    0.5)
            << n;
}
