// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/render/SignalGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
// A kind that parse refuses fails the current test without stopping it, and generate is still
// called with whatever spec then holds.
AudioBuffer generate(const char* kind, double seconds, int32_t rate)
{
    SignalSpec spec;
    std::string error;
    EXPECT_TRUE(SignalGenerator::parse(kind, spec, error)) << error;
    return SignalGenerator::generate(spec, seconds, rate);
}

TEST(SignalGenerator, EveryKindIsStereoOfTheRequestedLength)
{
    for (const char* kind : {"impulse", "sine:1000", "noise", "silence"})
    {
        // 0.25 s at 44100 Hz gives 0.25 × 44100 = 11025 frames, and both channels must hold that
        // many.
        const AudioBuffer buffer = generate(kind, 0.25, 44100);
        EXPECT_EQ(buffer.sampleRate, 44100) << kind;
        ASSERT_EQ(buffer.channelCount(), 2) << kind;
        EXPECT_EQ(buffer.frameCount(), 11025) << kind;
        EXPECT_EQ(buffer.channels[1].size(), buffer.channels[0].size()) << kind;
    }
}

TEST(SignalGenerator, ImpulseIsOneSampleOfFullScaleAtTheStart)
{
    const AudioBuffer buffer = generate("impulse", 0.1, 48000);
    for (const auto& channel : buffer.channels)
    {
        // Frame 0 holds exactly 1.0 in each channel and every later sample exactly zero.
        EXPECT_EQ(channel[0], 1.0f);
        EXPECT_TRUE(
            std::all_of(channel.begin() + 1, channel.end(), [](float x) { return x == 0.0f; }));
    }
}

TEST(SignalGenerator, SineHasItsFrequencyAndLevel)
{
    const AudioBuffer buffer = generate("sine:1000", 1.0, 48000);
    const auto& left = buffer.channels[0];
    // Counts steps from negative to non-negative in the left channel; one second at 1000 Hz gives
    // about 1000, and the tolerance of one allows for where the first cycle starts.
    int upwardCrossings = 0;
    for (size_t i = 1; i < left.size(); ++i)
        upwardCrossings += left[i - 1] < 0.0f && left[i] >= 0.0f;
    EXPECT_NEAR(upwardCrossings, 1000, 1);
    const float peak = *std::max_element(left.begin(), left.end());
    EXPECT_NEAR(peak, SignalGenerator::toneAmplitude, 1e-4);
    // The right channel of the sine must equal the left sample for sample.
    EXPECT_EQ(buffer.channels[1], left);
}

TEST(SignalGenerator, NoiseIsRepeatableBoundedAndDifferentPerChannel)
{
    const AudioBuffer first = generate("noise", 0.5, 48000);
    const AudioBuffer second = generate("noise", 0.5, 48000);
    // Two separate calls must give identical samples, while left and right within one call must
    // differ.
    EXPECT_EQ(first.channels, second.channels);
    EXPECT_NE(first.channels[0], first.channels[1]);
    double sumOfSquares = 0.0;
    for (const float x : first.channels[0])
    {
        // Every sample must lie within the tone amplitude, and the measured RMS within 0.01 of
        // amplitude / sqrt(3).
        ASSERT_LE(std::fabs(x), SignalGenerator::toneAmplitude);
        sumOfSquares += double(x) * x;
    }
    // Uniform noise of peak a has an RMS of a / sqrt(3).
    const double rms = std::sqrt(sumOfSquares / first.channels[0].size());
    EXPECT_NEAR(rms, SignalGenerator::toneAmplitude / std::sqrt(3.0), 0.01);
}

TEST(SignalGenerator, SilenceIsDigitalZero)
{
    const AudioBuffer buffer = generate("silence", 0.1, 48000);
    for (const auto& channel : buffer.channels)
        EXPECT_TRUE(std::all_of(channel.begin(), channel.end(), [](float x) { return x == 0.0f; }));
}

TEST(SignalGenerator, RejectsUnknownKinds)
{
    // Refused: the empty string, "sine" with no frequency, an empty or zero frequency, an unknown
    // name, and a known name in other letter case.
    for (const char* kind : {"", "sine", "sine:", "sine:0", "pink", "Impulse"})
    {
        SignalSpec spec;
        std::string error;
        EXPECT_FALSE(SignalGenerator::parse(kind, spec, error)) << kind;
        EXPECT_FALSE(error.empty()) << kind;
    }
}
} // namespace
