// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/DynamicsProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

using ZarnikCore::DynamicsProcessor;
using ZarnikCore::EnvelopeDetector;

namespace
{

// One point of the static gain law: a mode, a ratio, a threshold and an input level in dB, with
// the gain expected in dB.
struct GainCase
{
    int32_t mode;
    double ratio;
    double thresholdDb;
    double levelDb;
    double expectedGainDb;
};

class DynamicsGain : public testing::TestWithParam<GainCase>
{
};

// Converts a linear gain to dB; a gain of 0 gives minus infinity.
double toDb(double gain)
{
    return 20.0 * std::log10(gain);
}

// Checks the law alone through gainForLevelDb, with no detector state involved.
TEST_P(DynamicsGain, GainLawInDecibels)
{
    const GainCase& c = GetParam();
    DynamicsProcessor dynamics;
    dynamics.mode = c.mode;
    dynamics.ratio = c.ratio;
    dynamics.thresholdDb = c.thresholdDb;
    EXPECT_NEAR(toDb(dynamics.gainForLevelDb(c.levelDb)), c.expectedGainDb, 1e-9);
}

// A constant +level on the left and -level on the right has an RMS equal to level on both sides.
// The 4800 frames are 100 ms at 48 kHz, long beside the 1 and 10 ms times passed to initDetectors,
// so both gains settle at the static law's value.
TEST_P(DynamicsGain, SteadyInputAtTheLevelGetsTheSameGainWhileProcessing)
{
    const GainCase& c = GetParam();
    DynamicsProcessor dynamics;
    dynamics.initDetectors(48000.0, 1.0, 10.0, true, EnvelopeDetector::rootMeanSquare);
    dynamics.mode = c.mode;
    dynamics.ratio = c.ratio;
    dynamics.thresholdDb = c.thresholdDb;
    const double level = std::pow(10.0, c.levelDb / 20.0); // the RMS of a constant
    double outL = 0.0;
    double outR = 0.0;
    double gainL = 0.0;
    double gainR = 0.0;
    for (int n = 0; n < 4800; ++n)
        dynamics.process(level, -level, &outL, &outR, &gainL, &gainR);
    EXPECT_NEAR(toDb(gainL), c.expectedGainDb, 1e-6);
    EXPECT_NEAR(toDb(gainR), c.expectedGainDb, 1e-6);
    // Each output must be its gain times the signed input, so the right output comes out negative.
    EXPECT_NEAR(outL, gainL * level, 1e-15);
    EXPECT_NEAR(outR, -gainR * level, 1e-15);
}

// Worked cases at a -30 dB threshold. A 2:1 compressor fed -10 dB is 20 dB over the threshold and
// comes out 10 dB over, a gain of -10 dB. A limiter holds -10 dB at -30 dB, a gain of -20 dB. A
// 2:1 expander at -40 dB has slope -0.5 on 10 dB below, giving -5 dB, and the gate's slope of -1
// gives -10 dB. The 4:1 case turns 16 dB over into 4 dB over, a gain of -12 dB. Levels on the
// other side of the threshold, and the unknown mode 7, give 0 dB.
INSTANTIATE_TEST_SUITE_P(
    Modes, DynamicsGain,
    testing::Values(GainCase{DynamicsProcessor::compressor, 2.0, -30.0, -10.0, -10.0},
                    GainCase{DynamicsProcessor::compressor, 2.0, -30.0, -40.0, 0.0},
                    GainCase{DynamicsProcessor::compressor, 4.0, -20.0, -4.0, -12.0},
                    GainCase{DynamicsProcessor::limiter, 2.0, -30.0, -10.0, -20.0},
                    GainCase{DynamicsProcessor::expander, 2.0, -30.0, -40.0, -5.0},
                    GainCase{DynamicsProcessor::expander, 2.0, -30.0, -10.0, 0.0},
                    GainCase{DynamicsProcessor::gate, 2.0, -30.0, -40.0, -10.0},
                    GainCase{7, 2.0, -30.0, -10.0, 0.0}));

// The gain follows the sidechain inputs rather than the main inputs, which are a constant 1.0. The
// left key is 40 dB over the threshold and gets 20 dB of reduction at 2:1; the right key is
// silent, so the right output stays exactly 1.0.
TEST(DynamicsProcessor, SideChainKeysTheGainFromTheSideChainInputs)
{
    DynamicsProcessor ducker;
    ducker.initDetectors(48000.0, 1.0, 10.0, true, EnvelopeDetector::rootMeanSquare);
    ducker.mode = DynamicsProcessor::compressor;
    ducker.ratio = 2.0;
    ducker.thresholdDb = -60.0;
    ducker.useSidechain = true;
    ducker.sidechainLeft = 0.1;  // -20 dB: 40 dB over the threshold
    ducker.sidechainRight = 0.0; // silent: no ducking
    double outL = 0.0;
    double outR = 0.0;
    for (int n = 0; n < 4800; ++n)
        ducker.process(1.0, 1.0, &outL, &outR, nullptr, nullptr);
    EXPECT_NEAR(toDb(outL), -20.0, 1e-6);
    EXPECT_DOUBLE_EQ(outR, 1.0);
}

// The 10 dB knee spans -35 to -25 dB around the -30 dB threshold. At -27 dB the level is 8 dB into
// the knee, or 80 %, and the expected gain is 0.8 times the 0.5 slope times the 3 dB over the
// threshold, which is -1.2 dB.
TEST(DynamicsProcessor, SoftKneeBendsGraduallyIntoTheSlope)
{
    DynamicsProcessor dynamics;
    dynamics.mode = DynamicsProcessor::compressor;
    dynamics.ratio = 2.0;
    dynamics.thresholdDb = -30.0;
    dynamics.kneeDb = 10.0;
    EXPECT_DOUBLE_EQ(dynamics.gainForLevelDb(-36.0), 1.0);          // below the knee
    EXPECT_NEAR(toDb(dynamics.gainForLevelDb(-10.0)), -10.0, 1e-9); // above it
    const double inKnee = toDb(dynamics.gainForLevelDb(-27.0));     // 80 % into the knee
    EXPECT_NEAR(inKnee, -0.8 * 0.5 * 3.0, 1e-9);
}

} // namespace

TEST(DynamicsProcessor, RunGivesTheSamplesOfFrameByFrameProcessing)
{
    struct Setting
    {
        int32_t mode;
        double ratio;
        double kneeDb;
        bool useSidechain;
    };
    // Sidechain on and off, a 6 dB knee with ratio 4, and the expander, so more than one branch of
    // the gain law is run.
    const Setting settings[] = {
        {DynamicsProcessor::compressor, 2.0, 0.0, true},  // the ducker
        {DynamicsProcessor::compressor, 4.0, 6.0, false}, // knee, another power
        {DynamicsProcessor::expander, 2.0, 0.0, true},
    };
    for (const Setting& setting : settings)
    {
        DynamicsProcessor run;
        run.initDetectors(48000.0, 10.0, 100.0, true, EnvelopeDetector::rootMeanSquare);
        run.mode = setting.mode;
        run.ratio = setting.ratio;
        run.kneeDb = setting.kneeDb;
        run.useSidechain = setting.useSidechain;
        // The copy is made after all the settings, so both processors start from identical
        // detector state.
        DynamicsProcessor single = run;
        std::mt19937 random(2);
        std::uniform_real_distribution<double> noise(-1.0, 1.0);
        for (int32_t block = 0; block < 40; ++block)
        {
            // The threshold moves between runs, as the ducking control moves it.
            run.thresholdDb = single.thresholdDb = -3.0 * (block % 7);
            // Block sizes range from 1 to 64 frames; block 30 gives 1 + 90 % 64, which is 27.
            const auto frames = static_cast<size_t>(1 + block * 3 % 64);
            std::vector<double> keyLeft(frames), keyRight(frames), left(frames), right(frames);
            for (size_t n = 0; n < frames; ++n)
            {
                keyLeft[n] = noise(random);
                keyRight[n] = 0.5 * noise(random);
                left[n] = noise(random);
                right[n] = 0.1 * noise(random);
            }
            std::vector<double> expectedLeft = left;
            std::vector<double> expectedRight = right;
            run.processRun(keyLeft.data(), keyRight.data(), left.data(), right.data(),
                           static_cast<int32_t>(frames));
            for (size_t n = 0; n < frames; ++n)
            {
                single.sidechainLeft = keyLeft[n];
                single.sidechainRight = keyRight[n];
                // The same buffers serve as input and output, so frame-by-frame processing is also
                // run in place.
                single.process(expectedLeft[n], expectedRight[n], &expectedLeft[n],
                               &expectedRight[n], nullptr, nullptr);
                ASSERT_EQ(left[n], expectedLeft[n]) << setting.mode << ", block " << block;
                ASSERT_EQ(right[n], expectedRight[n]) << setting.mode << ", block " << block;
            }
        }
    }
}
