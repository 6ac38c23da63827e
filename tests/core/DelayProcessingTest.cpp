// SPDX-License-Identifier: GPL-3.0-or-later
// Block processing of the delay plug-in: echoes, glides, power, sleep, channel layouts and
// values from outside that must not break the echo buffers.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <tuple>

#include <gtest/gtest.h>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "core/DelayControlIds.h"
#include "tests/SwitchClick.h"
#include "tests/core/DelayTestSupport.h"

namespace
{
StereoBuffers noise(size_t frames, uint32_t seed = 1)
{
    // The seed fixes the sequence, so two calls with the same seed return identical buffers for
    // the exact comparisons below.
    std::mt19937 generator(seed);
    std::uniform_real_distribution<float> uniform(-0.5f, 0.5f);
    StereoBuffers buffers{std::vector<float>(frames), std::vector<float>(frames)};
    for (size_t i = 0; i < frames; ++i)
    {
        buffers.left[i] = uniform(generator);
        buffers.right[i] = uniform(generator);
    }
    return buffers;
}

bool allFinite(const std::vector<float>& samples)
{
    return std::all_of(samples.begin(), samples.end(), [](float x) { return std::isfinite(x); });
}

// A plug-in with only echoes at the output: wet 100 %, no glide left over.
std::unique_ptr<StereoDelayPlugIn> makeWetDelay(float delayMs, float feedbackPercent)
{
    auto plugIn = makePreparedDelay(44100);
    setControl(*plugIn, kDelayLeftId, delayMs);
    setControl(*plugIn, kFeedbackLeftId, feedbackPercent);
    setControl(*plugIn, kDryWetId, 100);
    // Preparing again after the writes puts the delay, gains and mix at their targets right away,
    // instead of letting them glide there from the defaults.
    plugIn->prepareToProcess();
    return plugIn;
}

TEST(DelayProcessing, EchoesRepeatAtTheDelayScaledByTheFeedback)
{
    // 100 ms at 44100 Hz is 4410 frames. Each repeat is half the one before: 1 at 4410, 0.5 at
    // 8820, 0.25 at 13230.
    auto plugIn = makeWetDelay(100, 50);
    const StereoBuffers output = render(*plugIn, impulse(14000));
    for (const std::vector<float>* channel : {&output.left, &output.right})
    {
        EXPECT_NEAR((*channel)[4410], 1.0f, 1e-6f);
        EXPECT_NEAR((*channel)[8820], 0.5f, 1e-6f);
        EXPECT_NEAR((*channel)[13230], 0.25f, 1e-6f);
        // Nothing before the first echo and nothing between echoes: fully wet means no dry signal.
        EXPECT_EQ((*channel)[4409], 0.0f);
        EXPECT_EQ((*channel)[6000], 0.0f);
    }
}

TEST(DelayProcessing, DelayChangeGlidesMonotonicallyAndSettlesOnTheTarget)
{
    auto plugIn = makeWetDelay(1000, 25);
    setControl(*plugIn, kDelayLeftId, 500);
    StereoBuffers input{std::vector<float>(441), std::vector<float>(441)};
    double previous = plugIn->engine.leftLine().delaySamples;
    // The line still holds the old 1000 ms (44100 samples) right after the write, because the
    // change only starts a glide.
    ASSERT_EQ(previous, 44100.0) << "the millisecond controls only glide";
    // 400 blocks of 441 frames are 4 s of glide from 44100 towards 22050 samples. Each block must
    // shorten the delay or leave it unchanged.
    for (int block = 0; block < 400; ++block)
    {
        render(*plugIn, input);
        const double current = plugIn->engine.leftLine().delaySamples;
        ASSERT_LE(current, previous);
        previous = current;
    }
    // The glide stops moving the line once within 0.001 ms, so it ends just that short.
    EXPECT_GT(plugIn->engine.leftLine().delaySamples, 22050.0);
    // 0.0011 ms at 44.1 samples per ms is a margin of about 0.05 samples above the 500 ms target.
    EXPECT_LT(plugIn->engine.leftLine().delaySamples, 22050.0 + 0.0011 * 44.1);
    // The delays are linked by default, so the right line glides in step with the left.
    EXPECT_EQ(plugIn->engine.rightLine().delaySamples, plugIn->engine.leftLine().delaySamples);
}

TEST(DelayProcessing, GainAndMixGlidesReachTheirTargets)
{
    auto plugIn = makePreparedDelay(44100);
    setControl(*plugIn, kOutputGainId, -12);
    setControl(*plugIn, kInputGainId, 6);
    setControl(*plugIn, kDryWetId, 0);
    // A second of glides, then the dry signal alone at +6 - 12 dB.
    const StereoBuffers output =
        render(*plugIn, StereoBuffers{std::vector<float>(44200, 0.25f), std::vector<float>(44200)});
    // Fully dry, so the last frame is the input scaled by +6 - 12 = -6 dB. The tolerance allows
    // for a glide that has not fully settled.
    EXPECT_NEAR(20 * std::log10(output.left.back() / 0.25f), -6.0, 0.004);
}

TEST(DelayProcessing, PowerOffPassesTheInputBitExactlyEvenInPlace)
{
    auto plugIn = makeWetDelay(10, 90);
    setControl(*plugIn, kPowerId, 0);
    plugIn->prepareToProcess(); // off from the start: nothing to fade
    const StereoBuffers input = noise(3000);
    // Processed in 256-frame blocks; the output must equal the input bit for bit, with no echo and
    // no rounding.
    const StereoBuffers output = render(*plugIn, input, 256);
    EXPECT_EQ(output.left, input.left);
    EXPECT_EQ(output.right, input.right);

    StereoBuffers inPlace = input;
    float* channels[] = {inPlace.left.data(), inPlace.right.data()};
    // In place: the same pointer array serves as input and output, and one call covers all 3000
    // frames.
    plugIn->processBuffers(channels, channels, 2, 3000);
    EXPECT_EQ(inPlace.left, input.left);
    EXPECT_EQ(inPlace.right, input.right);
}

// A 450 Hz sine (98 frames a period) against its own echo 290 ms = 130.5 periods late: a hard
// switch between the two at a peak jumps by twice the amplitude; a fade moves about as fast as
// the sine itself. The switches fall on peaks.
TEST(DelayProcessing, PowerAndTheHostBypassSwitchWithoutAClickOntoCurrentEchoes)
{
    struct SwitchCase
    {
        const char* name;
        void (*turn)(StereoDelayPlugIn& plugIn, bool on);
    };
    const SwitchCase cases[] = {
        {"Power", [](StereoDelayPlugIn& p, bool on) { setControl(p, kPowerId, on ? 1.0f : 0.0f); }},
        {"host bypass", [](StereoDelayPlugIn& p, bool on) { p.hostBypass = !on; }},
    };
    // 450 Hz at 44100 Hz is exactly 98 frames a period. Adding 24 frames, about a quarter period,
    // puts each switch on a peak.
    constexpr size_t kPeriod = 98;
    constexpr size_t kOff = kPeriod * 225 + 24;
    constexpr size_t kOn = kPeriod * 450 + 24;
    constexpr size_t kFrames = kPeriod * 675;
    // 441 frames is 10 ms at 44100 Hz, the length of the fade after each switch.
    constexpr size_t kFadeFrames = 441;
    StereoBuffers sine{SwitchClick::sine(kFrames, kPeriod), {}};
    sine.right = sine.left;
    // The largest frame-to-frame step of the plain sine over two periods; a click would be a much
    // larger step.
    const float sineStep = SwitchClick::largestStep(sine.left, 0, kPeriod * 2);
    // 290 ms is 12789 frames, or 130.5 periods, so the echo is the input inverted. Feedback 0
    // keeps a single echo, and the reference is never switched.
    auto reference = makeWetDelay(290, 0);
    const StereoBuffers unswitched = render(*reference, sine, 128);

    for (const SwitchCase& c : cases)
    {
        auto plugIn = makeWetDelay(290, 0);
        StereoBuffers output{{}, {}};
        // Three parts: on until kOff, off until kOn, then on to the end. The switch is applied
        // before each part is rendered.
        for (const auto& [begin, end, on] :
             {std::tuple{size_t{0}, kOff, true}, std::tuple{kOff, kOn, false},
              std::tuple{kOn, kFrames, true}})
        {
            c.turn(*plugIn, on);
            const StereoBuffers part =
                render(*plugIn,
                       {{sine.left.begin() + begin, sine.left.begin() + end},
                        {sine.right.begin() + begin, sine.right.begin() + end}},
                       128);
            // Only the left channel is collected; the input is the same on both sides.
            output.left.insert(output.left.end(), part.left.begin(), part.left.end());
        }
        // The echo is in opposition to the input at both switches.
        EXPECT_NEAR(output.left[kOff - 1], -sine.left[kOff - 1], 1e-3f) << c.name;
        // Starting one period before the first switch, so both switches and their fades are
        // covered.
        EXPECT_LT(SwitchClick::largestStep(output.left, kOff - kPeriod, kFrames), sineStep * 1.2f)
            << c.name;
        // Faded out, the input passes as it is; faded back in, the echoes are those of a delay
        // that never stopped.
        EXPECT_TRUE(std::equal(output.left.begin() + kOff + kFadeFrames, output.left.begin() + kOn,
                               sine.left.begin() + kOff + kFadeFrames))
            << c.name;
        EXPECT_TRUE(std::equal(output.left.begin() + kOn + kFadeFrames, output.left.end(),
                               unswitched.left.begin() + kOn + kFadeFrames))
            << c.name;
    }
}

TEST(DelayProcessing, MissingRightBuffersUseTheLeftInputAndLeaveNothingWritten)
{
    const StereoBuffers input = noise(2000);
    auto reference = makeWetDelay(5, 40);
    // The reference gets the left input on both channels. The plug-in given no right buffers must
    // produce this reference's left output.
    const StereoBuffers expected = render(*reference, StereoBuffers{input.left, input.left});

    auto plugIn = makeWetDelay(5, 40);
    std::vector<float> outLeft(2000);
    // No right input and no right output: the right channel is processed from the left input, and
    // nothing is written for it.
    float* inputs[] = {const_cast<float*>(input.left.data()), nullptr};
    float* outputs[] = {outLeft.data(), nullptr};
    ASSERT_TRUE(plugIn->processBuffers(inputs, outputs, 2, 2000));
    EXPECT_EQ(outLeft, expected.left);

    auto mono = makeWetDelay(5, 40);
    std::vector<float> monoOut(2000);
    float* monoInputs[] = {const_cast<float*>(input.left.data())};
    float* monoOutputs[] = {monoOut.data()};
    // A mono call with one channel gives the same left output.
    ASSERT_TRUE(mono->processBuffers(monoInputs, monoOutputs, 1, 2000));
    EXPECT_EQ(monoOut, expected.left);

    // A null input array, or one with no input at all, is refused and returns false.
    EXPECT_FALSE(plugIn->processBuffers(nullptr, outputs, 2, 2000));
    float* noInputs[] = {nullptr, nullptr};
    EXPECT_FALSE(plugIn->processBuffers(noInputs, outputs, 2, 2000));
}

TEST(DelayProcessing, SleepSilencesTheOutputAfterTheEchoesDieAndWakesOnInput)
{
    auto plugIn = makeWetDelay(50, 0);
    // With feedback 0 and a -60 dB sleep threshold, the delay can sleep once the single echo has
    // passed.
    setControl(*plugIn, kSleepId, -60);
    StereoBuffers input = impulse(44100, 0.5f);
    const StereoBuffers output = render(*plugIn, input);
    // 50 ms is 2205 frames, so the impulse's one echo comes out there.
    EXPECT_NEAR(output.left[2205], 0.5f, 1e-6f) << "the echo is heard before sleeping";
    EXPECT_TRUE(plugIn->engine.isAsleep());
    EXPECT_TRUE(std::all_of(output.left.begin() + 10000, output.left.end(),
                            [](float x) { return x == 0.0f; }));

    // The new impulse wakes the delay, and its echo is again 2205 frames later.
    const StereoBuffers woken = render(*plugIn, impulse(4000, 0.5f));
    EXPECT_FALSE(plugIn->engine.isAsleep());
    EXPECT_NEAR(woken.left[2205], 0.5f, 1e-6f);
}

TEST(DelayProcessing, ASleepingDelayWakesAtTheFrameTheInputReturnsInsideABlock)
{
    auto plugIn = makeWetDelay(50, 0);
    setControl(*plugIn, kSleepId, -60);
    // A second of silence puts the delay to sleep before the test block.
    render(*plugIn, StereoBuffers{std::vector<float>(44100), std::vector<float>(44100)});
    ASSERT_TRUE(plugIn->engine.isAsleep());

    // One large block: silent frames first, then an impulse in the middle of the block.
    constexpr size_t kImpulseFrame = 1000;
    StereoBuffers input{std::vector<float>(8192), std::vector<float>(8192)};
    input.left[kImpulseFrame] = input.right[kImpulseFrame] = 0.5f;
    // One 8192-frame block, so waking has to happen partway through the block and not at a block
    // boundary.
    const StereoBuffers output = render(*plugIn, input, 8192);
    for (const std::vector<float>* channel : {&output.left, &output.right})
    {
        EXPECT_NEAR((*channel)[kImpulseFrame + 2205], 0.5f, 1e-6f);
        // The echo lands exactly on its frame, with nothing in the frame before it.
        EXPECT_EQ((*channel)[kImpulseFrame + 2204], 0.0f);
        EXPECT_TRUE(std::all_of(channel->begin(), channel->begin() + kImpulseFrame,
                                [](float x) { return x == 0.0f; }));
    }
}

TEST(DelayProcessing, SleepAtMinus120ProcessesEvenTheQuietestInput)
{
    for (float sleepDb : {-120.0f, -60.0f})
    {
        auto plugIn = makeWetDelay(50, 0);
        setControl(*plugIn, kSleepId, sleepDb);
        // A 1e-7 impulse lies below even the 1e-6 threshold. At -120, the never-sleeping setting,
        // its echo still comes out unchanged; at -60 the output is 0.
        const StereoBuffers output = render(*plugIn, impulse(4000, 1e-7f));
        EXPECT_EQ(output.left[2205], sleepDb <= -120.0f ? 1e-7f : 0.0f) << sleepDb;
    }
}

// Values from automation, state and presets that would index outside the 8-second buffer or
// poison the signal if they were stored as given.
TEST(DelayProcessing, OutOfRangeAndInvalidValuesAreLimitedBeforeProcessing)
{
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    auto plugIn = makePreparedDelay(44100);
    // Unlinked, so the right delay keeps its own -5 ms write instead of copying the left one.
    setControl(*plugIn, kLinkDelayId, 0);
    setControl(*plugIn, kDelayLeftId, 1e9f);
    setControl(*plugIn, kDelayRightId, -5);
    setControl(*plugIn, kFeedbackLeftId, kInfinity);
    setControl(*plugIn, kDryWetId, kNaN);
    setControl(*plugIn, kDelayLeftSyncedId, 1e9f);
    // A normalized 1e9 far above 1 is limited to the top of the range (12 dB). Negative infinity
    // for the synced rate is limited to the bottom (0).
    plugIn->setNormalizedControlValue(positionOf(*plugIn, kOutputGainId), 1e9f);
    plugIn->setNormalizedControlValue(positionOf(*plugIn, kModSyncedRateId), -kInfinity);

    EXPECT_EQ(controlValue(*plugIn, kDelayLeftId), 2000.0f);
    EXPECT_EQ(controlValue(*plugIn, kDelayRightId), 0.0f);
    EXPECT_EQ(controlValue(*plugIn, kFeedbackLeftId), 120.0f);
    EXPECT_EQ(controlValue(*plugIn, kDryWetId), 50.0f) << "NaN leaves the value alone";
    EXPECT_EQ(controlValue(*plugIn, kDelayLeftSyncedId), 20.0f) << "29, then limited to 60 BPM";
    EXPECT_EQ(controlValue(*plugIn, kOutputGainId), 12.0f);
    EXPECT_EQ(controlValue(*plugIn, kModSyncedRateId), 0.0f);

    // Three seconds is enough for the left line to glide to the full 2000 ms (88200 samples at
    // 44100 Hz).
    const StereoBuffers output = render(*plugIn, noise(44100 * 3));
    EXPECT_TRUE(allFinite(output.left));
    EXPECT_TRUE(allFinite(output.right));
    EXPECT_NEAR(plugIn->engine.leftLine().delaySamples, 88200.0, 0.1);
    EXPECT_GE(plugIn->engine.rightLine().delaySamples, 0.0);
    // The right delay, limited to 0 ms, ends within one sample of zero but never below it.
    EXPECT_LT(plugIn->engine.rightLine().delaySamples, 1.0);
}

#if defined(__SSE__)
TEST(DelayProcessing, ProcessingLeavesTheCallersFloatingPointModeAsItWas)
{
    auto plugIn = makeWetDelay(5, 99);
    // The low six MXCSR bits are the sticky exception flags, which processing may set. The mask
    // leaves only the mode bits, which must be back as they were afterwards.
    const unsigned int modeBefore = _mm_getcsr() & ~0x3Fu; // without the sticky flags
    // A 1e-30 impulse with 99 % feedback produces ever smaller echoes, values at which the
    // floating-point mode matters.
    render(*plugIn, impulse(20000, 1e-30f));
    EXPECT_EQ(_mm_getcsr() & ~0x3Fu, modeBefore);
}
#endif

TEST(DelayProcessing, DeferredWritesTakeEffectAtTheNextBlock)
{
    auto plugIn = makeWetDelay(100, 0);
    setControl(*plugIn, kFeedbackLeftId, 80, ControlNotification::Deferred);
    setControl(*plugIn, kOutputModeId, 2, ControlNotification::Deferred);
    // A deferred write stores the control value at once, but the engine keeps feedback 0 and the
    // normal output mode.
    EXPECT_EQ(controlValue(*plugIn, kFeedbackLeftId), 80.0f);
    EXPECT_EQ(plugIn->engine.leftLine().feedback, 0.0);
    EXPECT_EQ(plugIn->engine.currentOutputMode(), ZarnikCore::DelayEngine::OutputMode::normal);

    // One frame is enough: the pending changes are applied before the next block runs. Output mode
    // 2 is PINGPONG.
    render(*plugIn, StereoBuffers{{0.0f}, {0.0f}});
    EXPECT_DOUBLE_EQ(plugIn->engine.leftLine().feedback, 0.8);
    EXPECT_EQ(plugIn->engine.currentOutputMode(), ZarnikCore::DelayEngine::OutputMode::pingPong);
}
} // namespace
