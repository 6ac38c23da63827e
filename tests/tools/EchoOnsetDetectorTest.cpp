// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/render/EchoOnsetDetector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

namespace
{
// Every signal in these tests runs at 48 kHz, so one millisecond is 48 frames.
constexpr int32_t rate = 48000;

// Rounds to the nearest frame: 375 ms gives 18000 and 100 ms gives 4800.
int64_t frameAt(double ms)
{
    return std::llround(ms * rate / 1000.0);
}

// Adds uniform noise between -amplitude and amplitude over the given span. A fixed seed makes each
// burst repeat from run to run, and adding instead of assigning lets bursts that overlap sum. The
// span must fit inside signal, because the indices are not checked.
void addBurst(std::vector<float>& signal, double startMs, double lengthMs, float amplitude,
              uint32_t seed)
{
    std::mt19937 generator(seed);
    std::uniform_real_distribution<float> noise(-amplitude, amplitude);
    for (int64_t i = frameAt(startMs); i < frameAt(startMs + lengthMs); ++i)
        signal[static_cast<size_t>(i)] += noise(generator);
}

// What the delay makes of a 50 ms noise burst: the dry burst, then echoes every delayMs,
// each quieter by the feedback factor.
std::vector<float> echoingBursts(double delayMs, float feedback, bool withDry, double totalMs)
{
    std::vector<float> signal(static_cast<size_t>(frameAt(totalMs)), 0.0f);
    if (withDry)
        addBurst(signal, 0.0, 50.0, 0.35f, 1);
    // The first echo is as loud as the dry burst, and each later echo is multiplied by feedback.
    // At 0.45 the levels are 0.35, 0.1575, 0.0709 and so on.
    float level = 0.35f;
    // The loop stops before any echo whose 50 ms would pass totalMs. At 375 ms in 3600 ms the
    // echoes start at 375 through 3375. Seeding with the start time gives each echo different
    // noise.
    for (double t = delayMs; t + 50.0 < totalMs; t += delayMs, level *= feedback)
        addBurst(signal, t, 50.0, level, static_cast<uint32_t>(t));
    return signal;
}

// Four delay and feedback pairs are tested, one without the dry burst and one with slow decay at
// 0.9. For each, the first six echo starts must fall within 0.1 ms of whole multiples of the
// delay. The input is a separate burst at 0.5 that is used as the reference.
TEST(EchoOnsetDetector, FindsEachDecayingEchoOfABurst)
{
    std::vector<float> input(static_cast<size_t>(frameAt(3050.0)), 0.0f);
    addBurst(input, 0.0, 50.0, 0.5f, 1);
    const EchoOnsetDetector detector(rate);
    struct Case
    {
        double delayMs;
        float feedback;
        bool withDry;
    };
    for (const Case& c : {Case{375.0, 0.45f, true}, Case{500.0, 0.45f, true},
                          Case{100.0, 0.25f, false}, Case{250.0, 0.9f, true}})
    {
        // At 100 ms far more than six echoes fit in 3600 ms, so the limit of 6 passed to
        // echoTimesMs decides how many come back.
        const auto output = echoingBursts(c.delayMs, c.feedback, c.withDry, 3600.0);
        const auto times = detector.echoTimesMs(input, output, 6);
        ASSERT_EQ(times.size(), 6u) << c.delayMs;
        for (size_t i = 0; i < times.size(); ++i)
            EXPECT_NEAR(times[i], c.delayMs * (i + 1), 0.1) << c.delayMs << " echo " << i;
    }
}

// Clicks one sample long must be found on their exact frames. 4800 frames at 48 kHz is 100 ms, and
// the last argument of echoTimesMs caps the count, so 2 gives only the first two times.
TEST(EchoOnsetDetector, PlacesAnImpulseEchoOnItsSample)
{
    std::vector<float> input(static_cast<size_t>(rate), 0.0f);
    input[0] = 1.0f;
    std::vector<float> output(input.size(), 0.0f);
    output[4800] = 1.0f;
    output[9600] = 0.25f;
    output[14400] = 0.0625f;
    const EchoOnsetDetector detector(rate);
    EXPECT_EQ(detector.findOnsets(output), (std::vector<int64_t>{4800, 9600, 14400}));
    EXPECT_EQ(detector.echoTimesMs(input, output, 6), (std::vector<double>{100.0, 200.0, 300.0}));
    EXPECT_EQ(detector.echoTimesMs(input, output, 2), (std::vector<double>{100.0, 200.0}));
}

// A 30 Hz tone starts once and never stops, so it has one onset. Heard against itself, it yields
// no echo. Silence has no onset, so no echo can be measured from a silent input.
TEST(EchoOnsetDetector, ASteadyToneHasOneOnsetAndSilenceNone)
{
    std::vector<float> tone(static_cast<size_t>(rate), 0.0f);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.5f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 30.0 * i / rate));
    const EchoOnsetDetector detector(rate);
    EXPECT_EQ(detector.findOnsets(tone).size(), 1u);
    EXPECT_TRUE(detector.echoTimesMs(tone, tone, 6).empty());
    const std::vector<float> silence(1000, 0.0f);
    EXPECT_TRUE(detector.findOnsets(silence).empty());
    EXPECT_TRUE(detector.echoTimesMs(silence, tone, 6).empty());
}
} // namespace
