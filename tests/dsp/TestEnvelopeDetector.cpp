// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/EnvelopeDetector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using ZarnikCore::EnvelopeDetector;

namespace
{

constexpr double sampleRate = 48000.0;

// With zero attack the peak detector jumps straight to 0.8 and reads -0.8 as 0.8. After 480
// samples (10 ms at 48 kHz) of silence, the analog curve keeps about 0.367 of the level, roughly
// e^-1, and the other curve keeps 1 %.
TEST(EnvelopeDetector, PeakWithZeroAttackFollowsAStepAtOnceAndReleasesToItsTimeConstant)
{
    struct Case
    {
        bool analog;
        double fractionLeftAfterRelease;
    };
    const double releaseMs = 10.0;
    for (const Case c : {Case{true, 0.367}, Case{false, 0.01}})
    {
        EnvelopeDetector detector;
        detector.init(sampleRate, 0.0, releaseMs, c.analog, EnvelopeDetector::peak, false);
        EXPECT_DOUBLE_EQ(detector.detect(0.8), 0.8);
        EXPECT_DOUBLE_EQ(detector.detect(-0.8), 0.8);
        const int releaseSamples = static_cast<int>(sampleRate * releaseMs / 1000.0);
        double level = 0.0;
        for (int n = 0; n < releaseSamples; ++n)
            level = detector.detect(0.0);
        EXPECT_NEAR(level / 0.8, c.fractionLeftAfterRelease, 1e-3) << "analog " << c.analog;
    }
}

// A 0.5-amplitude 1 kHz sine has an RMS of about 0.354, or about -9.03 dB. One second of input
// lets the 100 ms follower settle within 0.005 linear or 0.1 dB.
TEST(EnvelopeDetector, RmsOfASineSettlesAtItsRmsLevelInLinearAndDecibels)
{
    const double amplitude = 0.5;
    for (bool logOutput : {false, true})
    {
        EnvelopeDetector detector;
        // Equal times: an asymmetric follower would settle above the true RMS.
        detector.init(sampleRate, 100.0, 100.0, true, EnvelopeDetector::rootMeanSquare, logOutput);
        double level = 0.0;
        for (int n = 0; n < 48000; ++n)
            level = detector.detect(amplitude *
                                    std::sin(2.0 * std::numbers::pi * 1000.0 * n / sampleRate));
        const double rms = amplitude / std::sqrt(2.0);
        if (logOutput)
            EXPECT_NEAR(level, 20.0 * std::log10(rms), 0.1);
        else
            EXPECT_NEAR(level, rms, 0.005);
    }
}

// In dB mode silence reads as the -120 dB floor, and with zero attack a 0.1 peak reads as -20 dB
// at once.
TEST(EnvelopeDetector, SilenceReadsAsTheFloorInDecibels)
{
    EnvelopeDetector detector;
    detector.init(sampleRate, 0.0, 1.0, true, EnvelopeDetector::peak, true);
    EXPECT_DOUBLE_EQ(detector.detect(0.0), -120.0);
    EXPECT_NEAR(detector.detect(0.1), -20.0, 1e-12);
}

// track() returns the raw state, and levelOf() turns it into the same reading detect() gives. The
// sine drops to a tenth of its amplitude at sample 1000, so the release is checked as well as the
// attack.
TEST(EnvelopeDetector, TrackAdvancesTheSameStateAsDetect)
{
    EnvelopeDetector viaDetect;
    EnvelopeDetector viaTrack;
    for (EnvelopeDetector* d : {&viaDetect, &viaTrack})
        d->init(sampleRate, 5.0, 50.0, true, EnvelopeDetector::rootMeanSquare, true);
    for (int n = 0; n < 2000; ++n)
    {
        const double x = std::sin(n * 0.01) * (n < 1000 ? 1.0 : 0.1);
        const double level = viaDetect.detect(x);
        const double raw = viaTrack.track(x);
        ASSERT_DOUBLE_EQ(viaTrack.levelOf(raw), level);
    }
}

} // namespace
