// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/DelayLine.h"

#include <gtest/gtest.h>

#include <vector>

using ZarnikCore::DelayLine;

namespace
{

// Feeds a unit impulse at the first step and zeros after it, with the second input at 0.0 and the
// flag false. It starts from whatever the line already holds, so earlier echoes still come out.
std::vector<double> impulseResponse(DelayLine& line, int32_t samples)
{
    std::vector<double> out;
    for (int32_t n = 0; n < samples; ++n)
        out.push_back(line.step(n == 0 ? 1.0 : 0.0, 0.0, false));
    return out;
}

struct DelayCase
{
    double delaySamples;
    // Any index not listed is expected to be exactly 0.0.
    std::vector<std::pair<int32_t, double>> taps; // sample index, amplitude; all else is 0
};

class DelayLineTiming : public testing::TestWithParam<DelayCase>
{
};

// A fractional delay splits the impulse between the two neighbouring samples, with the weight 1
// minus the fraction on the earlier one. For 2.25 that gives 0.75 at sample 2 and 0.25 at sample
// 3.
TEST_P(DelayLineTiming, ImpulseArrivesAfterTheDelayWithLinearInterpolation)
{
    const DelayCase& c = GetParam();
    DelayLine line;
    line.allocate(64);
    line.setDelaySamples(c.delaySamples);
    const std::vector<double> out = impulseResponse(line, 64);
    std::vector<double> expected(64, 0.0);
    for (const auto& [index, amplitude] : c.taps)
        expected[static_cast<size_t>(index)] = amplitude;
    for (size_t n = 0; n < out.size(); ++n)
        EXPECT_DOUBLE_EQ(out[n], expected[n]) << "sample " << n;
}

// Delays of 0 and 0.5 stay below one sample and pass straight through at sample 0. 63.0 is the
// longest delay a 64-sample buffer keeps.
INSTANTIATE_TEST_SUITE_P(Delays, DelayLineTiming,
                         testing::Values(DelayCase{0.0, {{0, 1.0}}}, // below one sample: through
                                         DelayCase{0.5, {{0, 1.0}}}, DelayCase{1.0, {{1, 1.0}}},
                                         DelayCase{7.0, {{7, 1.0}}},
                                         DelayCase{2.25, {{2, 0.75}, {3, 0.25}}},
                                         DelayCase{63.0, {{63, 1.0}}}));

// Each trip round the 10-sample loop multiplies by 0.5, giving 1 at 10, 0.5 at 20 and 0.25 at 30,
// with silence in between.
TEST(DelayLine, FeedbackRepeatsTheEchoScaledOncePerRound)
{
    DelayLine line;
    line.allocate(100);
    line.setDelaySamples(10.0);
    line.feedback = 0.5;
    const std::vector<double> out = impulseResponse(line, 40);
    EXPECT_DOUBLE_EQ(out[10], 1.0);
    EXPECT_DOUBLE_EQ(out[20], 0.5);
    EXPECT_DOUBLE_EQ(out[30], 0.25);
    EXPECT_DOUBLE_EQ(out[15], 0.0);
}

// setDelaySamples keeps the delay between 0 and the buffer size minus one, so 1000 on 16 slots
// becomes 15 and -3 becomes 0.
TEST(DelayLine, DelayLongerThanTheBufferIsLimitedInsideIt)
{
    DelayLine line;
    line.allocate(16);
    line.setDelaySamples(1000.0);
    EXPECT_DOUBLE_EQ(line.delaySamples, 15.0);
    const std::vector<double> out = impulseResponse(line, 20);
    EXPECT_DOUBLE_EQ(out[15], 1.0);
    line.setDelaySamples(-3.0);
    EXPECT_DOUBLE_EQ(line.delaySamples, 0.0);
}

// After 13 steps the buffer still holds the echoes at 5 and 10. Once they are cleared, a new
// impulse shows only its own echo, which still comes at 5.
TEST(DelayLine, ClearSilencesButKeepsTheDelay)
{
    DelayLine line;
    line.allocate(32);
    line.setDelaySamples(5.0);
    line.feedback = 0.9;
    impulseResponse(line, 13);
    line.clear();
    const std::vector<double> out = impulseResponse(line, 12);
    EXPECT_DOUBLE_EQ(out[5], 1.0);
    EXPECT_DOUBLE_EQ(out[3], 0.0);
}

// With no buffer allocated, only a delay below one sample gives sound. Once the delay is 4, every
// step from the second on returns 0.
TEST(DelayLine, LineWithoutBufferPassesOnlySubSampleDelays)
{
    DelayLine line;
    EXPECT_DOUBLE_EQ(line.step(0.5, 0.0, false), 0.5);
    line.setDelaySamples(4.0);
    line.step(1.0, 0.0, false); // still the sample passed through before
    for (int n = 0; n < 8; ++n)
        EXPECT_DOUBLE_EQ(line.step(1.0, 0.0, false), 0.0);
}

TEST(DelayLine, CrossInputModeRecordsInputPlusCrossInputWithoutFeedback)
{
    DelayLine line;
    line.allocate(16);
    line.setDelaySamples(3.0);
    line.feedback = 1.0;
    line.crossInputMode = true;
    line.crossInput = 0.25;
    line.step(1.0, 0.5, true); // the alternative input is recorded
    line.crossInput = 0.0;
    std::vector<double> out;
    for (int n = 0; n < 8; ++n)
        out.push_back(line.step(0.0, 0.0, true));
    // The recorded value is the second argument plus crossInput, 0.5 + 0.25, and it arrives three
    // steps later. The first argument, 1.0, is not recorded.
    EXPECT_DOUBLE_EQ(out[2], 0.75);
    // Feedback 1.0 is ignored in this mode, so no repeat comes one delay later.
    EXPECT_DOUBLE_EQ(out[5], 0.0); // no feedback repeat
}

TEST(DelayLine, RunawayGuardLowersFeedbackAboveOneOnlyWhileTheEchoIsAtFullScale)
{
    struct Case
    {
        double feedback;
        double echoMeanSquare;
        double expectedAfterTenSteps;
    };
    // Only feedback above 1 with a mean square of at least 1 drops, by 0.001 per step: ten steps
    // take 1.2 to 1.19.
    const Case cases[] = {
        {1.2, 1.0, 1.19}, {1.2, 4.0, 1.19}, {1.2, 0.99, 1.2}, {1.0, 4.0, 1.0}, {0.5, 4.0, 0.5}};
    for (const Case& c : cases)
    {
        DelayLine line;
        line.allocate(16);
        line.setDelaySamples(4.0);
        line.feedback = c.feedback;
        line.echoMeanSquare = c.echoMeanSquare;
        for (int n = 0; n < 10; ++n)
            line.step(0.0, 0.0, false);
        EXPECT_NEAR(line.feedback, c.expectedAfterTenSteps, 1e-12)
            << "feedback " << c.feedback << " mean square " << c.echoMeanSquare;
    }
}

} // namespace

// Runs of steps at once must give what single steps give: outputs, delayed samples and the
// line's state, whatever the delay (shorter and longer than a run, fractional or not) and
// wherever the buffer wraps.
TEST(DelayLine, RunsOfStepsEqualSingleSteps)
{
    constexpr int32_t bufferSize = 150;
    for (const double delay : {0.5, 1.0, 1.5, 2.0, 3.25, 17.0, 63.0, 64.0, 65.5, 120.75, 149.0})
    {
        DelayLine single;
        DelayLine run;
        for (DelayLine* line : {&single, &run})
        {
            line->allocate(bufferSize);
            line->setDelaySamples(delay);
            line->feedback = 0.7;
        }
        uint32_t noise = 99;
        for (int32_t runNumber = 0; runNumber < 60; ++runNumber)
        {
            // Run lengths cycle through 1 to 64, so for example runs 1, 2 and 3 take 30, 59 and 24
            // frames. Runs end both before and after the delay and at every wrap point.
            const int32_t frames = 1 + (runNumber * 29) % 64;
            std::vector<double> input(static_cast<size_t>(frames));
            for (double& x : input)
            {
                // A 32-bit linear congruential step, wrapping modulo 2^32, so both lines get the
                // same reproducible input.
                noise = noise * 1664525u + 1013904223u;
                // The top 24 bits divided by 2^24 lie in [0, 1), and subtracting 0.5 centres them
                // on zero.
                x = static_cast<double>(noise >> 8) / 16777216.0 - 0.5;
            }
            std::vector<double> output(input.size());
            std::vector<double> delayed(input.size());
            run.stepRun(input.data(), output.data(), delayed.data(), frames);
            for (size_t i = 0; i < input.size(); ++i)
            {
                ASSERT_EQ(output[i], single.step(input[i], 0.0, false))
                    << "delay " << delay << " run " << runNumber << " frame " << i;
                // The run's delayed output must match what the single line reports as pending
                // after that same step.
                ASSERT_EQ(delayed[i], single.pendingSample())
                    << "delay " << delay << " run " << runNumber << " frame " << i;
            }
            ASSERT_EQ(run.writePosition(), single.writePosition()) << delay;
            ASSERT_EQ(run.readPosition(), single.readPosition()) << delay;
        }
        // Every buffer slot is compared as well, not just the positions, so the recorded history
        // must match too.
        for (int32_t n = 0; n < bufferSize; ++n)
            ASSERT_EQ(run.sampleAt(n), single.sampleAt(n)) << "delay " << delay << " slot " << n;
    }
}
