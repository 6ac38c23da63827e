// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/DelayEngine.h"

// Everything that holds the plug-in object, the editor included, includes the engine: the AVX
// form of the level pass stays inside the level tracker's own source.
#if defined(_IMMINTRIN_H_INCLUDED) || defined(__IMMINTRIN_H)
#error "dsp/DelayEngine.h brings in the AVX intrinsics"
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <thread>
#include <vector>

using ZarnikCore::DelayEngine;

namespace
{

constexpr double fs = 48000.0;

struct Stereo
{
    std::vector<double> left;
    std::vector<double> right;
};

Stereo noise(int32_t frames, uint32_t seed, double amplitude = 0.5)
{
    std::mt19937 generator(seed);
    std::uniform_real_distribution<double> uniform(-amplitude, amplitude);
    Stereo s;
    for (int32_t n = 0; n < frames; ++n)
    {
        s.left.push_back(uniform(generator));
        s.right.push_back(uniform(generator));
    }
    return s;
}

Stereo impulse(int32_t frames, double left = 1.0, double right = 1.0)
{
    Stereo s{std::vector<double>(static_cast<size_t>(frames), 0.0),
             std::vector<double>(static_cast<size_t>(frames), 0.0)};
    s.left[0] = left;
    s.right[0] = right;
    return s;
}

Stereo constant(int32_t frames, double value)
{
    return {std::vector<double>(static_cast<size_t>(frames), value),
            std::vector<double>(static_cast<size_t>(frames), value)};
}

double rms(const std::vector<double>& x, size_t from, size_t to)
{
    double sum = 0.0;
    for (size_t n = from; n < to; ++n)
        sum += x[n] * x[n];
    return std::sqrt(sum / static_cast<double>(to - from));
}

// An engine prepared at 48 kHz with its own settings, but with the wet signal only, no
// feedback and short delays so that echoes are easy to find.
class Engine
{
public:
    std::unique_ptr<DelayEngine> engine = std::make_unique<DelayEngine>();

    explicit Engine(double sampleRate = fs)
    {
        DelayEngine& e = *engine;
        e.prepareEngine(static_cast<int32_t>(8 * sampleRate), sampleRate);
        e.clearLines();
        e.setWet(1.0);
        setDelays(100.0, 100.0);
    }

    void setDelays(double leftSamples, double rightSamples)
    {
        engine->setDelaySamples(leftSamples, rightSamples);
    }

    void setFeedback(double feedback) { engine->setFeedback(feedback, feedback); }

    Stereo render(const Stereo& in)
    {
        Stereo out{std::vector<double>(in.left.size()), std::vector<double>(in.left.size())};
        for (size_t n = 0; n < in.left.size(); ++n)
            engine->processSample(in.left[n], in.right[n], &out.left[n], &out.right[n]);
        return out;
    }
};

void expectIdentical(const Stereo& a, const Stereo& b, double tolerance = 0.0)
{
    ASSERT_EQ(a.left.size(), b.left.size());
    for (size_t n = 0; n < a.left.size(); ++n)
    {
        ASSERT_NEAR(a.left[n], b.left[n], tolerance) << "left sample " << n;
        ASSERT_NEAR(a.right[n], b.right[n], tolerance) << "right sample " << n;
    }
}

TEST(DelayEngineMix, DryAndWetGainsFollowTheMixLaw)
{
    struct Case
    {
        double wet;
        double dryGain;
        double wetGain;
    };
    const Case cases[] = {
        {0.0, 1.0, 0.0}, {0.25, 0.85, 0.35}, {0.5, 0.7, 0.7}, {0.75, 0.35, 0.85}, {1.0, 0.0, 1.0}};
    for (const Case& c : cases)
    {
        Engine e;
        e.engine->setWet(c.wet);
        e.engine->setInputGain(2.0); // the dry signal is the gained input
        const Stereo out = e.render(impulse(200, 0.25, -0.5));
        EXPECT_DOUBLE_EQ(out.left[0], c.dryGain * 0.5) << "wet " << c.wet;
        EXPECT_DOUBLE_EQ(out.right[0], c.dryGain * -1.0) << "wet " << c.wet;
        EXPECT_DOUBLE_EQ(out.left[100], c.wetGain * 0.5) << "wet " << c.wet;
        EXPECT_DOUBLE_EQ(out.right[100], c.wetGain * -1.0) << "wet " << c.wet;
    }
}

TEST(DelayEngineMix, NoWetAtAllReturnsTheGainedInputExactly)
{
    Engine e;
    e.engine->setWet(0.0);
    e.engine->setInputGain(0.5);
    e.setFeedback(0.9);
    const Stereo in = noise(4800, 1);
    const Stereo out = e.render(in);
    for (size_t n = 0; n < in.left.size(); ++n)
    {
        ASSERT_EQ(out.left[n], in.left[n] * 0.5);
        ASSERT_EQ(out.right[n], in.right[n] * 0.5);
    }
}

TEST(DelayEngineRouting, MidSideAtFullWidthEqualsNormal)
{
    Engine normal;
    Engine midSide;
    midSide.engine->setOutputMode(DelayEngine::OutputMode::midSide);
    midSide.engine->setMidSideWidth(1.0);
    for (Engine* e : {&normal, &midSide})
    {
        e->setDelays(300.0, 517.5);
        e->setFeedback(0.6);
        e->engine->setWet(0.5);
    }
    const Stereo in = noise(9600, 2);
    expectIdentical(normal.render(in), midSide.render(in), 1e-12);
}

TEST(DelayEngineRouting, MidSideAtZeroWidthFeedsBothLinesTheMid)
{
    Engine e;
    e.engine->setOutputMode(DelayEngine::OutputMode::midSide);
    e.engine->setMidSideWidth(0.0);
    const Stereo in = noise(1000, 3);
    const Stereo out = e.render(in);
    for (size_t n = 100; n < out.left.size(); ++n)
    {
        const double mid = (in.left[n - 100] + in.right[n - 100]) * 0.5;
        ASSERT_NEAR(out.left[n], mid, 1e-15);
        ASSERT_NEAR(out.right[n], mid, 1e-15);
    }
}

TEST(DelayEngineRouting, PingPongAlternatesLeftThenRight)
{
    const int32_t leftDelay = 300;
    const int32_t rightDelay = 500;
    Engine e;
    e.engine->setOutputMode(DelayEngine::OutputMode::pingPong);
    e.setDelays(leftDelay, rightDelay);
    e.setFeedback(0.5);
    const Stereo out = e.render(impulse(2000, 0.5, 0.5)); // mono input
    const auto nonZero = [](const std::vector<double>& x)
    {
        std::vector<size_t> at;
        for (size_t n = 0; n < x.size(); ++n)
            if (x[n] != 0.0)
                at.push_back(n);
        return at;
    };
    const double first = (0.5 + 0.5) * 0.707;
    EXPECT_EQ(nonZero(out.left), (std::vector<size_t>{300, 1100, 1900}));
    EXPECT_EQ(nonZero(out.right), (std::vector<size_t>{800, 1600}));
    EXPECT_DOUBLE_EQ(out.left[leftDelay], first);
    EXPECT_DOUBLE_EQ(out.right[leftDelay + rightDelay], first);
    EXPECT_DOUBLE_EQ(out.left[2 * leftDelay + rightDelay], first * 0.5); // one feedback per round
}

TEST(DelayEngineRouting, SubSampleDelayPassesTheInputThrough)
{
    Engine e;
    e.setDelays(0.5, 0.0);
    e.setFeedback(0.8);
    const Stereo in = noise(500, 4);
    expectIdentical(e.render(in), in);
}

TEST(DelayEngineFeedback, RunawayGuardLowersFeedbackBy0001PerSampleAtFullScale)
{
    Engine e;
    e.setDelays(50.0, 50.0);
    e.setFeedback(1.2);
    DelayEngine& engine = *e.engine;
    int32_t loweredSamples = 0;
    for (int32_t n = 0; n < 48000; ++n)
    {
        const double feedbackBefore = engine.leftLine().feedback;
        const bool atFullScale = engine.leftLine().echoLevelDb() >= 0.0;
        double outL = 0.0;
        double outR = 0.0;
        engine.processSample(n % 2 == 0 ? 1.0 : -1.0, 0.0, &outL, &outR);
        const double expected =
            feedbackBefore > 1.0 && atFullScale ? feedbackBefore - 0.001 : feedbackBefore;
        ASSERT_NEAR(engine.leftLine().feedback, expected, 1e-12) << "sample " << n;
        loweredSamples += engine.leftLine().feedback < feedbackBefore ? 1 : 0;
    }
    EXPECT_GT(loweredSamples, 10);
    EXPECT_DOUBLE_EQ(engine.rightLine().feedback, 1.2); // silent line: never lowered
    EXPECT_LE(engine.leftLine().feedback, 1.0 + 1e-9);  // the guard brings it back to unity
}

TEST(DelayEngineFeedback, FeedbackCutsAreActiveOnlyInsideTheirRanges)
{
    struct Case
    {
        double highCutHz;
        double lowCutHz;
        bool highActive;
        bool lowActive;
    };
    const Case cases[] = {{20000.0, 10.0, false, false},
                          {18000.0, 10.0, false, false},
                          {17999.0, 10.0, true, false},
                          {20000.0, 11.0, false, true},
                          {1000.0, 1000.0, true, true}};
    for (const Case& c : cases)
    {
        Engine e;
        e.engine->setHighCut(c.highCutHz);
        e.engine->setLowCut(c.lowCutHz);
        EXPECT_EQ(e.engine->leftLine().useFilteredFeedback, c.highActive || c.lowActive)
            << c.highCutHz << " " << c.lowCutHz;
        // Inactive cuts leave the echoes bit-exact repeats of the input.
        e.setFeedback(1.0);
        const Stereo out = e.render(impulse(450));
        const bool exactRepeats = out.left[100] == 1.0 && out.left[200] == 1.0 &&
                                  out.left[300] == 1.0 && out.left[400] == 1.0;
        EXPECT_EQ(exactRepeats, !(c.highActive || c.lowActive)) << c.highCutHz << " " << c.lowCutHz;
    }
}

TEST(DelayEngineFeedback, HighCutDarkensEveryRepeatButNotTheFirstEcho)
{
    const int32_t delay = 2000;
    Engine e;
    e.setDelays(delay, delay);
    e.setFeedback(1.0);
    e.engine->setHighCut(1000.0);
    const Stereo out = e.render(impulse(5 * delay + 100));
    EXPECT_DOUBLE_EQ(out.left[delay], 1.0); // the first echo is the raw input
    // Treble of each echo: the energy of its first difference.
    std::vector<double> treble;
    for (int32_t echo = 1; echo <= 4; ++echo)
    {
        double energy = 0.0;
        for (int32_t n = echo * delay - 1; n < echo * delay + delay - 2; ++n)
        {
            const double d =
                out.left[static_cast<size_t>(n + 1)] - out.left[static_cast<size_t>(n)];
            energy += d * d;
        }
        treble.push_back(energy);
    }
    EXPECT_DOUBLE_EQ(treble[0], 2.0); // an impulse's difference: 1 up, 1 down
    for (size_t i = 1; i < treble.size(); ++i)
        EXPECT_LT(treble[i], 0.8 * treble[i - 1]) << "echo " << i + 1;
}

TEST(DelayEngineEffects, DuckingAtFullDepthLowersEchoesByTheInputsExcessOverMinus60Db)
{
    // A square wave at -20 dB RMS (its square is constant, so the detectors read it without
    // ripple) is 40 dB over the -60 dB threshold; ratio 2 takes off half of that.
    const double amplitude = std::pow(10.0, -20.0 / 20.0);
    Stereo in{std::vector<double>(48000), std::vector<double>(48000)};
    for (size_t n = 0; n < in.left.size(); ++n)
        in.left[n] = in.right[n] = (n / 55) % 2 == 0 ? amplitude : -amplitude;
    Engine plain;
    Engine ducked;
    ducked.engine->setDucking(1.0);
    const Stereo open = plain.render(in);
    const Stereo low = ducked.render(in);
    const double dropDb =
        20.0 * std::log10(rms(low.left, 24000, 48000) / rms(open.left, 24000, 48000));
    EXPECT_NEAR(dropDb, -20.0, 0.01);
}

TEST(DelayEngineEffects, OverdriveZeroIsAnExactBypassAndAnyAmountShapesEveryWetSample)
{
    const Stereo in = noise(2000, 6);
    Engine clean;
    Engine driven;
    driven.engine->setOverdrive(1.0); // "Overdrive" 1
    const Stereo a = clean.render(in);
    const Stereo b = driven.render(in);
    for (size_t n = 100; n < in.left.size(); ++n)
    {
        ASSERT_EQ(a.left[n], in.left[n - 100]);
        ASSERT_NE(b.left[n], a.left[n]);
    }
}

TEST(DelayEngineEffects, DiffusionAtZeroClearsTheNetwork)
{
    const Stereo loud = noise(48000, 7);
    const Stereo silence = constant(9600, 0.0);
    double leftover[2] = {};
    for (bool passThroughZero : {false, true})
    {
        Engine e;
        e.engine->setDiffusionAmount(1.0);
        e.render(loud);
        if (passThroughZero)
            e.engine->setDiffusionAmount(0.0);
        e.engine->setDiffusionAmount(1.0);
        e.engine->clearLines();
        const Stereo out = e.render(silence);
        leftover[passThroughZero ? 1 : 0] = rms(out.left, 0, out.left.size());
    }
    EXPECT_GT(leftover[0], 1e-3); // the cloud rings on by itself
    EXPECT_EQ(leftover[1], 0.0);
}

TEST(DelayEngineEffects, FullReversePlaysEachDelayLengthBackwards)
{
    // A rising ramp: within a reverse window the output falls.
    const int32_t delay = 2400;
    Engine e;
    e.setDelays(delay, delay);
    e.engine->setReverseAmount(1.0);
    Stereo in = constant(3 * delay, 0.0);
    for (size_t n = 0; n < in.left.size(); ++n)
        in.left[n] = in.right[n] = 0.1 + 0.8 * static_cast<double>(n) / in.left.size();
    const Stereo out = e.render(in);
    // Past the first window (which replays the silence before the input) and its 1000-sample
    // fade-in, sample k after the turn-around at `delay` is the input of k - 1 samples before.
    for (int32_t k = 1010; k < delay - 110; ++k)
        ASSERT_DOUBLE_EQ(out.left[static_cast<size_t>(delay + k)],
                         in.left[static_cast<size_t>(delay + 1 - k)])
            << k;
}

Stereo renderInChunks(DelayEngine& engine, const Stereo& in, size_t from, size_t to)
{
    Stereo out;
    for (size_t start = from; start < to;)
    {
        const auto frames =
            static_cast<int32_t>(std::min<size_t>(DelayEngine::maxChunkFrames, to - start));
        for (int32_t i = 0; i < frames; ++i)
        {
            engine.input.left[i] = in.left[start + static_cast<size_t>(i)];
            engine.input.right[i] = in.right[start + static_cast<size_t>(i)];
        }
        engine.processChunk(frames);
        out.left.insert(out.left.end(), engine.output().left, engine.output().left + frames);
        out.right.insert(out.right.end(), engine.output().right, engine.output().right + frames);
        start += static_cast<size_t>(frames);
    }
    return out;
}

// While reverse is off the lines keep tracking their windows from the levels, so that raising
// it plays what reverse on all along would play. The reference has reverse on at 1e-300, which
// runs the reverse logic frame by frame with the levels measured frame by frame, yet changes no
// sample by more than 1e-299.
TEST(DelayEngineEffects, ReverseRaisedLaterPlaysTheWindowsTrackedWhileItWasOff)
{
    const int32_t delay = 1500;
    // Bursts with gaps long enough for the echoes to fade, so that the windows end. The first
    // gap is silent, which arms a new window for the next burst; the second holds the input
    // between half the trigger level and the trigger level, so only a window that ended lets
    // the third burst start one.
    Stereo in = noise(54000, 3, 0.4);
    for (size_t n = 0; n < in.left.size(); ++n)
        if (n % 18000 >= 3000)
            in.left[n] = in.right[n] = n < 18000 ? 0.0 : 1e-5;
    // Raised while the echoes of the second burst fade, and inside the third burst.
    for (const size_t raisedAt : {size_t{24100}, size_t{38200}})
    {
        Engine off;
        Engine faint;
        for (Engine* e : {&off, &faint})
        {
            e->setDelays(delay, delay);
            e->setFeedback(0.25);
        }
        faint.engine->setReverseAmount(1e-300);
        expectIdentical(renderInChunks(*off.engine, in, 0, raisedAt),
                        renderInChunks(*faint.engine, in, 0, raisedAt), 1e-299);
        off.engine->setReverseAmount(1.0);
        faint.engine->setReverseAmount(1.0);
        const Stereo reversed = renderInChunks(*off.engine, in, raisedAt, in.left.size());
        expectIdentical(reversed, renderInChunks(*faint.engine, in, raisedAt, in.left.size()),
                        1e-12);
        EXPECT_GT(rms(reversed.left, 0, 1300), 1e-4) << "a window plays right away";
    }
}

void expectSameLineStates(const ZarnikCore::EchoLine& a, const ZarnikCore::EchoLine& b)
{
    EXPECT_EQ(a.writePosition(), b.writePosition());
    EXPECT_EQ(a.readPosition(), b.readPosition());
    EXPECT_EQ(a.pendingSample(), b.pendingSample());
    EXPECT_EQ(a.inputLevel, b.inputLevel);
    EXPECT_EQ(a.echoEnvelope, b.echoEnvelope);
    EXPECT_EQ(a.echoMeanSquare, b.echoMeanSquare);
    EXPECT_TRUE(a.reverseState() == b.reverseState());
}

// The wide level pass (which on most settings also steps the lines) and the narrow one after
// the lines' own runs: the same output, bit for bit, the same line states and levels, and the
// same reverse windows, so the same output once reverse is raised. Over loud bursts, silence
// (where the detectors flush tiny values), a quiet hold and fading noise; with whole and fractional
// delays, delays of one or two samples, buffers short enough to wrap often, mid/side recording, a
// feed-forward effect after the lines, and lines that interpolate differently.
TEST(DelayEngineLevels, WideAndNarrowLevelPassesAgreeExactly)
{
    if (!DelayEngine().usesWideLevelPass())
        GTEST_SKIP() << "the processor has no AVX";
    Stereo in = noise(54000, 7, 0.4);
    // Silence, then a quiet hold, then noise fading out, whose echoes sink through the level
    // that ends reverse windows.
    for (size_t n = 0; n < in.left.size(); ++n)
    {
        if (n % 18000 < 3000)
            continue;
        if (n < 36000)
            in.left[n] = in.right[n] = n < 18000 ? 0.0 : 1e-5;
        else
        {
            const double fade = std::exp(-static_cast<double>(n - 39000) / 800.0);
            in.left[n] *= fade;
            in.right[n] *= fade;
        }
    }
    const struct
    {
        double delayLeft;
        double delayRight;
        int32_t bufferSamples;
        DelayEngine::OutputMode mode;
        double feedback;
        double overdrive;
    } cases[] = {
        {1500, 1700, 384000, DelayEngine::OutputMode::normal, 0.25, 0.0},
        {1500, 1700, 384000, DelayEngine::OutputMode::normal, 0.25, 20.0},
        {1500.25, 1700.75, 4001, DelayEngine::OutputMode::normal, 0.5, 0.0},
        {1.5, 2.25, 3001, DelayEngine::OutputMode::midSide, 1.0, 0.0},
        {733, 1, 2999, DelayEngine::OutputMode::normal, 0.7, 0.0},
        {1.0, 2.5, 3001, DelayEngine::OutputMode::midSide, 0.9, 0.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.delayLeft << "/" << c.delayRight << " buffer "
                                        << c.bufferSamples << " overdrive " << c.overdrive);
        Engine wide;
        Engine narrow;
        narrow.engine->setWideLevelPass(false);
        for (Engine* e : {&wide, &narrow})
        {
            e->engine->prepareEngine(c.bufferSamples, fs);
            e->engine->clearLines();
            e->setDelays(c.delayLeft, c.delayRight);
            e->setFeedback(c.feedback);
            e->engine->setOutputMode(c.mode);
            e->engine->setWet(0.5);
            e->engine->setOverdrive(c.overdrive);
        }
        // Compared in stretches, the line states after each.
        const size_t raisedAt = 38200;
        for (size_t from = 0; from < raisedAt; from += 3100)
        {
            const size_t to = std::min(from + 3100, raisedAt);
            expectIdentical(renderInChunks(*wide.engine, in, from, to),
                            renderInChunks(*narrow.engine, in, from, to));
            for (const auto line : {&DelayEngine::leftLine, &DelayEngine::rightLine})
                expectSameLineStates(((*wide.engine).*line)(), ((*narrow.engine).*line)());
        }
        for (Engine* e : {&wide, &narrow})
            e->engine->setReverseAmount(1.0);
        expectIdentical(renderInChunks(*wide.engine, in, raisedAt, in.left.size()),
                        renderInChunks(*narrow.engine, in, raisedAt, in.left.size()));
    }
}

TEST(DelayEngineEffects, DelaysOfTenSamplesOrLessAreNeverGated)
{
    Engine gated;
    Engine plain;
    for (Engine* e : {&gated, &plain})
        e->setDelays(10.0, 7.0);
    gated.engine->setGateCycles(3);
    const Stereo in = noise(4800, 8);
    expectIdentical(gated.render(in), plain.render(in));
}

// The gated echo of a constant input shows the gate's opening g sample by sample.
class GateFixture : public testing::Test
{
protected:
    static constexpr int32_t delay = 4800;
    Engine e;
    void SetUp() override { e.setDelays(delay, delay); }
    std::vector<double> gateShape(int32_t frames)
    {
        const Stereo out = e.render(constant(frames, 1.0));
        return {out.left.begin() + delay, out.left.end()};
    }
    static int32_t closings(const std::vector<double>& g)
    {
        int32_t count = 0;
        for (size_t n = 1; n < g.size(); ++n)
            count += g[n - 1] >= 0.5 && g[n] < 0.5 ? 1 : 0;
        return count;
    }
};

TEST_F(GateFixture, GateStartsOpenAndCyclesLockedToTheEchoPeriod)
{
    for (int32_t cycles : {1, 2, 5})
    {
        Engine fresh;
        e.engine.swap(fresh.engine);
        SetUp();
        e.engine->setGateCycles(cycles);
        // The lines are still silent for one delay; the gate runs from the first sample.
        const std::vector<double> g = gateShape(delay + 4 * delay);
        EXPECT_GE(g[0], 0.99) << cycles; // at the start of each echo period: open
        EXPECT_EQ(closings(g), 4 * cycles) << cycles;
        EXPECT_LT(*std::min_element(g.begin(), g.end()), 0.01);
    }
}

TEST_F(GateFixture, GateSwitchedOffRunsOnUntilOpenThenLeavesEchoesUngated)
{
    e.engine->setGateCycles(1);
    const int32_t halfPeriod = delay / 2; // around the middle of the period the gate is closed
    e.render(constant(delay + halfPeriod, 1.0));
    e.engine->setGateCycles(0);
    const Stereo out = e.render(constant(2 * delay, 1.0));
    EXPECT_LT(out.left[0], 0.01); // still closed
    size_t opened = 0;
    while (opened < out.left.size() && out.left[opened] < 0.99)
        ++opened;
    ASSERT_LT(opened, out.left.size());
    for (size_t n = opened + 1; n < out.left.size(); ++n)
        ASSERT_EQ(out.left[n], 1.0) << n;
}

TEST(DelayEngineSleep, SleepsAfterTheQuietPeriodAndWakesOnSound)
{
    // The quiet period is the longest of the two delays and the diffusion's outer allpass
    // (4283 samples at 44.1 kHz, 4661 at 48 kHz), whether diffusion is on or not.
    struct Case
    {
        double leftDelay;
        double rightDelay;
        double quietPeriod;
    };
    for (const Case c : {Case{1000.0, 6000.0, 6000.0}, Case{200.0, 100.0, 4661.0}})
    {
        Engine e;
        DelayEngine& engine = *e.engine;
        const double threshold = std::pow(10.0, -60.0 / 20.0);
        engine.setSleepThreshold(threshold);
        e.setDelays(c.leftDelay, c.rightDelay);
        engine.setWet(0.5);
        e.render(noise(4000, 9));
        ASSERT_FALSE(engine.isAsleep());
        size_t lastSound = 0;
        size_t fellAsleep = 0;
        for (size_t n = 0; n < 20000 && fellAsleep == 0; ++n)
        {
            double l = 0.0;
            double r = 0.0;
            engine.processSample(0.0, 0.0, &l, &r);
            if (std::fabs(l) > threshold || std::fabs(r) > threshold)
                lastSound = n;
            if (engine.isAsleep())
                fellAsleep = n;
        }
        EXPECT_GE(fellAsleep - lastSound, c.quietPeriod + 1) << c.rightDelay;
        EXPECT_LE(fellAsleep - lastSound, c.quietPeriod + 2) << c.rightDelay;
        e.render(impulse(1, 0.01, 0.0)); // -40 dB in wakes it
        EXPECT_FALSE(engine.isAsleep());
    }
}

TEST(DelayEngineSleep, ThresholdAtOrBelowMinus120DbNeverSleeps)
{
    Engine e;
    e.engine->setSleepThreshold(1e-6);
    e.render(impulse(1)); // wakes it
    e.render(constant(20000, 0.0));
    EXPECT_FALSE(e.engine->isAsleep());
}

TEST(DelayEngineModulation, ModulationOffEqualsAnEngineWithoutTheSection)
{
    const Stereo in = noise(9600, 10);
    Engine reference;
    Engine e;
    DelayEngine::ModulationSettings phaser;
    phaser.rateHz = 5.0;
    phaser.depth = 1.0;
    phaser.phaserIntensity = 1.0;
    e.engine->setModulation(DelayEngine::Modulation::phaser, phaser);
    e.engine->setModulation(DelayEngine::Modulation::off, phaser);
    expectIdentical(e.render(in), reference.render(in));
    EXPECT_EQ(e.engine->currentLfoPhase(), 0.0);
}

TEST(DelayEngineModulation, VolumeAtFullDepthSwingsTheGainFromOneDownToZero)
{
    struct Case
    {
        double depth;
        double lowestGain;
    };
    for (const Case c : {Case{1.0, 0.0}, Case{0.5, 0.5}, Case{0.0, 1.0}})
    {
        Engine e;
        e.setDelays(0.0, 0.0); // the wet signal is the input itself
        DelayEngine::ModulationSettings volume;
        volume.rateHz = 10.0;
        volume.depth = c.depth;
        e.engine->setModulation(DelayEngine::Modulation::volume, volume);
        EXPECT_DOUBLE_EQ(e.engine->currentLfoPhase(), 0.25); // starts at 90 degrees
        const Stereo out = e.render(constant(4800, 1.0));    // one 10 Hz cycle
        EXPECT_NEAR(out.left[0], 1.0, 1e-9) << c.depth;      // the sine's top
        EXPECT_NEAR(*std::min_element(out.left.begin(), out.left.end()), c.lowestGain, 1e-6);
        EXPECT_NEAR(*std::max_element(out.left.begin(), out.left.end()), 1.0, 1e-9);
        EXPECT_NEAR(e.engine->currentLfoPhase(), 0.25, 1e-9); // a whole cycle later
    }
}

TEST(DelayEngineModulation, LfoPictureShowsTheChosenShape)
{
    struct Case
    {
        int32_t control;
        double atQuarter;
        double atHalfPlusEighth;
    };
    // TRI, SINE, SAW, SQUARE at 1/4 and 5/8 of the cycle.
    const Case cases[] = {
        {0, 1.0, -0.5}, {1, 1.0, -std::sqrt(0.5)}, {2, 0.5, -0.75}, {3, 1.0, -1.0}};
    for (const Case& c : cases)
    {
        Engine e;
        e.engine->setLfoShape(static_cast<DelayEngine::LfoShape>(c.control));
        std::vector<double> picture(64);
        e.engine->fillLfoPicture(picture.data(), 64);
        EXPECT_NEAR(picture[16], c.atQuarter, 0.01) << c.control;
        EXPECT_NEAR(picture[40], c.atHalfPlusEighth, 0.01) << c.control;
        // The square picture starts at its low edge; the others at their zero crossing.
        EXPECT_NEAR(picture[0], c.control == 3 ? -1.0 : 0.0, 1e-12) << c.control;
    }
}

TEST(DelayEngineModulation, EditorThreadReadsPhaseAndPictureWhileAudioRuns)
{
    Engine e;
    DelayEngine::ModulationSettings volume;
    volume.rateHz = 15.0;
    volume.depth = 1.0;
    e.engine->setModulation(DelayEngine::Modulation::volume, volume);
    std::atomic<bool> done{false};
    std::atomic<int32_t> badReads{0};
    std::thread editor(
        [&]
        {
            std::vector<double> picture(32);
            while (!done.load())
            {
                const double phase = e.engine->currentLfoPhase();
                badReads += phase >= 0.0 && phase < 1.0 ? 0 : 1;
                e.engine->fillLfoPicture(picture.data(), 32);
                badReads += picture[0] == 0.0 || picture[0] == -1.0 ? 0 : 1;
            }
        });
    for (int32_t block = 0; block < 50; ++block)
    {
        e.engine->setLfoShape(static_cast<DelayEngine::LfoShape>(block % 4));
        e.render(noise(480, static_cast<uint32_t>(block)));
    }
    done = true;
    editor.join();
    EXPECT_EQ(badReads.load(), 0);
}

// The state-variable filters limit their frequency below Nyquist, so at any sample rate the
// most extreme settings stay stable.
class EngineAtSampleRate : public testing::TestWithParam<double>
{
};

TEST_P(EngineAtSampleRate, ExtremeFiltersAndModulationStayFiniteAndBounded)
{
    const double sampleRate = GetParam();
    const int32_t frames = static_cast<int32_t>(2 * sampleRate);
    const Stereo in = noise(frames, 11, 1.0);
    using Modulation = DelayEngine::Modulation;
    // The fastest, deepest sweeps at the top of the range with the most resonance.
    DelayEngine::ModulationSettings extreme;
    extreme.rateHz = 15.0;
    extreme.depth = 1.0;
    extreme.cutoffHz = 20000.0;
    extreme.resonance = 5.0;
    extreme.notchWidthHz = 500.0;
    extreme.phaserIntensity = 1.0;
    for (const Modulation modType : {Modulation::lowPass, Modulation::notch, Modulation::highPass,
                                     Modulation::phaser, Modulation::chorus, Modulation::volume})
    {
        Engine e(sampleRate);
        DelayEngine& engine = *e.engine;
        e.setDelays(0.01 * sampleRate, 0.013 * sampleRate);
        e.setFeedback(1.0);
        engine.setWet(0.5);
        engine.setHighCut(17999.0);
        engine.setLowCut(1000.0);
        engine.setModulation(modType, extreme);
        const Stereo out = e.render(in);
        double peak = 0.0;
        for (size_t n = 0; n < out.left.size(); ++n)
        {
            ASSERT_TRUE(std::isfinite(out.left[n]) && std::isfinite(out.right[n]))
                << "mod " << static_cast<int32_t>(modType) << " sample " << n;
            peak = std::max({peak, std::fabs(out.left[n]), std::fabs(out.right[n])});
        }
        // Noise piles up in the loop at full feedback, but an unstable filter would explode.
        EXPECT_LT(peak, 200.0) << "mod " << static_cast<int32_t>(modType);
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, EngineAtSampleRate,
                         testing::Values(8000.0, 16000.0, 22050.0, 32000.0, 44100.0, 48000.0,
                                         96000.0, 192000.0));

} // namespace
