// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/EchoLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using ZarnikCore::EchoLine;

namespace
{

constexpr int32_t delay = 2000;

// A line playing reverse with a loud input and echoes (so windows start and keep running),
// fed with a rising ramp whose order shows the playback direction.
class ReverseFixture : public testing::Test
{
protected:
    EchoLine line;

    void SetUp() override
    {
        line.allocate(4 * delay);
        line.setDelaySamples(delay);
        line.reverseAmount = 1.0;
        line.inputLevel = 1.0;
        line.echoEnvelope = 1.0;
    }

    static double ramp(int32_t n) { return 0.001 * (n + 1); }

    std::vector<double> play(int32_t samples, int32_t firstSample = 0)
    {
        std::vector<double> out;
        for (int32_t n = firstSample; n < firstSample + samples; ++n)
            out.push_back(line.processEcho(ramp(n), 0.0, false));
        return out;
    }
};

TEST_F(ReverseFixture, EachWindowPlaysTheLastDelayLengthBackwards)
{
    // Long enough to reach the end of the second window's fade-out.
    const std::vector<double> out = play(3 * delay + 2);
    // The first window replays the silence before the input; later windows turn around at
    // samples delay, 2 * delay + 1, ... and sample k after a turn-around plays the input of
    // k - 1 samples before it. Between the 1000-sample fade-in and the 100-sample fade-out the
    // level is full.
    for (int32_t window = 1; window < 3; ++window)
    {
        const int32_t start = window * (delay + 1) - 1;
        for (int32_t k = 1010; k < delay - 110; ++k)
            ASSERT_DOUBLE_EQ(out[static_cast<size_t>(start + k)], ramp(start + 1 - k))
                << "window " << window << " sample " << k;
        EXPECT_LT(out.at(static_cast<size_t>(start + delay)), 0.01 * ramp(start)); // faded out
    }
}

TEST_F(ReverseFixture, PartialAmountBlendsReverseWithTheNormalEcho)
{
    line.reverseAmount = 0.25;
    const std::vector<double> out = play(2 * delay);
    const int32_t n = delay + 1500;
    const double reverse = ramp(delay + 1 - 1500);
    const double normal = ramp(n - delay);
    EXPECT_NEAR(out[static_cast<size_t>(n)], 0.25 * reverse + 0.75 * normal, 1e-12);
}

TEST_F(ReverseFixture, QuietEchoesEndReverseAfterOneDelayLength)
{
    play(delay + 1500);
    line.inputLevel = 0.0;
    line.echoEnvelope = 0.0;
    std::vector<double> out = play(delay, delay + 1500);
    EXPECT_TRUE(line.reverseState().active); // a delay length of quiet has not passed yet
    out = play(2, 2 * delay + 1500);
    EXPECT_FALSE(line.reverseState().active);
    EXPECT_DOUBLE_EQ(out[1], ramp(2 * delay + 1501 - delay)); // plain echo again
}

TEST_F(ReverseFixture, NewDelayRestartsTheWindowFromSilence)
{
    const int32_t n = delay + 1500;
    play(n);
    line.setDelaySamples(delay / 2);
    const std::vector<double> out = play(2, n);
    // The fade starts again from 0 and the window from the newest sample.
    EXPECT_NEAR(out[0], 0.001 * ramp(n - 1), 1e-12);
    EXPECT_NEAR(out[1], 0.002 * ramp(n - 2), 1e-12);
}

TEST_F(ReverseFixture, ZeroAmountPlaysTheNormalEcho)
{
    line.reverseAmount = 0.0;
    const std::vector<double> out = play(2 * delay);
    for (int32_t n = delay; n < 2 * delay; n += 97)
        EXPECT_DOUBLE_EQ(out[static_cast<size_t>(n)], ramp(n - delay));
}

} // namespace

// A run of frames at once must leave the reverse state exactly where frame-by-frame tracking
// leaves it, across steady stretches, dips that arm or quieten it and windows turning around:
// with the levels of every frame, and with only their floors (the quietest levels of the run)
// wherever those floors let the run be skipped.
TEST(EchoLineReverseRun, RunsOfFramesTrackLikeSingleFrames)
{
    constexpr int32_t size = 700;
    for (const bool retrigger : {true, false})
    {
        EchoLine single;
        EchoLine run;
        for (EchoLine* line : {&single, &run})
        {
            line->allocate(size);
            line->setDelaySamples(230.5);
            line->reverseRetrigger = retrigger;
            line->reverseTriggerLevel = 0.01;
            line->reverseQuietLevel = 0.003;
        }
        uint32_t noise = 12345;
        int32_t writeIndex = 0;
        int32_t skippedRuns = 0;
        for (int32_t runNumber = 0; runNumber < 400; ++runNumber)
        {
            const int32_t frames = 1 + (runNumber * 37) % 64;
            std::vector<double> inputLevels(static_cast<size_t>(frames));
            std::vector<double> envelopes(static_cast<size_t>(frames));
            for (int32_t i = 0; i < frames; ++i)
            {
                noise = noise * 1664525u + 1013904223u;
                const uint32_t dice = noise >> 24;
                // Mostly steady and loud; now and then a quiet input or a quiet echo.
                inputLevels[static_cast<size_t>(i)] = dice < 3 ? 0.001 : dice < 16 ? 0.02 : 0.3;
                envelopes[static_cast<size_t>(i)] = dice % 97 == 0 ? 0.0001 : 0.1;
            }
            const bool onFloors = runNumber % 2 == 0;
            const bool skipped =
                onFloors && run.skipRunAboveFloors(
                                *std::min_element(inputLevels.begin(), inputLevels.end()),
                                *std::min_element(envelopes.begin(), envelopes.end()), frames);
            if (!skipped)
                run.trackReverseRun(inputLevels.data(), envelopes.data(), writeIndex, frames);
            run.inputLevel = inputLevels.back();
            run.echoEnvelope = envelopes.back();
            skippedRuns += skipped ? 1 : 0;
            for (int32_t i = 0; i < frames; ++i)
            {
                single.inputLevel = inputLevels[static_cast<size_t>(i)];
                single.echoEnvelope = envelopes[static_cast<size_t>(i)];
                writeIndex = single.indexAfter(writeIndex);
                single.trackReverse(writeIndex);
            }
            ASSERT_TRUE(run.reverseState() == single.reverseState())
                << "run " << runNumber << " of " << frames << " retrigger " << retrigger
                << (skipped ? ", skipped on floors" : "");
        }
        EXPECT_GT(skippedRuns, 20) << "the floors should let steady runs be skipped";
    }
}
