// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/SweptFilterModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

using ZarnikCore::SweptFilterModule;
using ZarnikCore::ZDCoreSVFModule;

namespace
{

// Sample rate for the helpers and most tests; the increment check in SweepRangeAroundTheCutoff, 2
// * 1024 / fs, holds only because the module is prepared at this same rate.
constexpr double fs = 44100.0;

// Returns a module already passed through prepare(fs), so filter and LFO are set up before
// configure or process; tests that need a different rate call prepare themselves.
SweptFilterModule preparedModule()
{
    SweptFilterModule module;
    module.prepare(fs);
    return module;
}

// The coefficients a plain filter gets for frequencyHz at the module's q.
ZDCoreSVFModule referenceFilter(const SweptFilterModule& module, double frequencyHz)
{
    // Built with only a sample rate and parameters, so its first stage holds the coefficients for
    // exactly frequencyHz with no sweep applied, using whatever q the module holds at call time.
    ZDCoreSVFModule reference;
    reference.setSampleRate(fs);
    reference.setParameters(frequencyHz, module.q, 0.0);
    return reference;
}

// Checks the module's first left stage against the reference within 1e-12; the right stage's g0
// must equal the left one exactly, so both channels have to be given the same coefficients on each
// sample.
void expectCutoff(const SweptFilterModule& module, double frequencyHz)
{
    const ZDCoreSVFModule reference = referenceFilter(module, frequencyHz);
    const auto& used = module.filter.leftStages[0];
    const auto& expected = reference.leftStages[0];
    EXPECT_NEAR(used.g0, expected.g0, 1e-12) << frequencyHz;
    EXPECT_NEAR(used.g1, expected.g1, 1e-12) << frequencyHz;
    EXPECT_NEAR(used.g2, expected.g2, 1e-12) << frequencyHz;
    EXPECT_EQ(module.filter.rightStages[0].g0, used.g0);
}

} // namespace

TEST(SweptFilterModule, PrepareSetsTwoPoleLowPassAndSlowUnipolarSine)
{
    SweptFilterModule module;
    EXPECT_EQ(module.filter.filterOrder, 1);
    // Set before prepare to show that prepare puts the waveform back to 0 rather than keeping it.
    module.lfo.waveform = 2;
    module.prepare(48000.0);
    EXPECT_EQ(module.filter.sampleRate, 48000.0);
    EXPECT_EQ(module.filter.filterType, ZarnikCore::FilterResponse::lowPass);
    EXPECT_EQ(module.filter.stageCount, 1);
    EXPECT_EQ(module.filter.filterOrder, 2);
    EXPECT_EQ(module.q, 2.0);
    EXPECT_EQ(module.lfo.sampleRate, 48000.0);
    EXPECT_EQ(module.lfo.frequency, 0.1);
    EXPECT_EQ(module.lfo.unipolar, 1);
    EXPECT_EQ(module.lfo.waveform, 0);
    // Type 5 maps to the notch response and leaves the order at 2.
    module.setFilterType(5);
    EXPECT_EQ(module.filter.filterType, ZarnikCore::FilterResponse::notch);
    EXPECT_EQ(module.filter.filterOrder, 2);
}

TEST(SweptFilterModule, SweepRangeAroundTheCutoff)
{
    struct Case
    {
        double cutoffHz;
        double minHz;
        double maxHz;
    };
    // The cases fit a one-decade range each way, clamped to 20 Hz..20 kHz: 1000 gives 100..10000;
    // 5000 gives 500..50000, clamped to 20000; 20 gives 2, clamped to 20, and 200; 150 gives 15,
    // clamped to 20, while max stays 1500. logRange is log10(max / min), e.g. log10(100) = 2 for
    // 1000 Hz.
    for (const Case& c : {Case{1000.0, 100.0, 10000.0}, Case{5000.0, 500.0, 20000.0},
                          Case{20.0, 20.0, 200.0}, Case{150.0, 20.0, 1500.0}})
    {
        SweptFilterModule module = preparedModule();
        // The second argument becomes the LFO rate and the third its amplitude; the increment is
        // rate * 1024 / fs table points per sample.
        module.configure(c.cutoffHz, 2.0, 0.8);
        EXPECT_DOUBLE_EQ(module.minHz, c.minHz) << c.cutoffHz;
        EXPECT_DOUBLE_EQ(module.maxHz, c.maxHz) << c.cutoffHz;
        EXPECT_NEAR(std::pow(10.0, module.logRange), c.maxHz / c.minHz, 1e-9) << c.cutoffHz;
        EXPECT_EQ(module.lfo.frequency, 2.0);
        EXPECT_DOUBLE_EQ(module.lfo.increment, 2.0 * 1024.0 / fs);
        EXPECT_EQ(module.lfo.amplitude, 0.8);
    }
}

TEST(SweptFilterModule, FullDepthReachesBothEndsOfTheRange)
{
    struct Case
    {
        double cutoffHz;
        double degrees; // LFO position: 90 is the top of the sine, 270 the bottom
        double expectedHz;
    };
    for (const Case& c : {Case{1000.0, 90.0, 10000.0}, Case{1000.0, 270.0, 100.0},
                          Case{5000.0, 90.0, 20000.0}, Case{5000.0, 270.0, 500.0}})
    {
        SweptFilterModule module = preparedModule();
        // A rate of 0 gives increment 0, so the LFO stays at the reset position and one process
        // call reads exactly the top or bottom of the range.
        module.configure(c.cutoffHz, 0.0, 1.0);
        module.lfo.resetPhase(c.degrees);
        double left = 0.0;
        double right = 0.0;
        module.process(left, right);
        expectCutoff(module, c.expectedHz);
    }
}

TEST(SweptFilterModule, ZeroDepthHoldsTheGeometricCentreAndFilters)
{
    SweptFilterModule module = preparedModule();
    // Set before configure; referenceFilter reads module.q, so the expected coefficients also use
    // 0.707.
    module.q = 0.707;
    // Depth 0 holds the unipolar LFO at 0.5, which on the log scale is the geometric centre
    // sqrt(100 * 10000) = 1000 Hz.
    module.configure(1000.0, 5.0, 0.0);
    double treble = 0.0;
    double bass = 0.0;
    for (int32_t n = 0; n < 44100; ++n)
    {
        double left = std::sin(2.0 * 3.141592653589793 * 10000.0 * n / fs);
        double right = std::sin(2.0 * 3.141592653589793 * 100.0 * n / fs);
        module.process(left, right);
        expectCutoff(module, 1000.0);
        // Only the second half-second is measured, after the filter's start-up transient has died
        // away.
        if (n > 22050)
        {
            treble = std::max(treble, std::fabs(left));
            bass = std::max(bass, std::fabs(right));
        }
        // Stops at the first failure instead of reporting up to 44100 repeated coefficient
        // mismatches.
        if (HasFailure())
            return;
    }
    EXPECT_LT(treble, 0.01);
    EXPECT_GT(bass, 0.99);
}

// With logSweep off, the range is mapped linearly, so the middle is the arithmetic mean rather
// than the geometric centre.
TEST(SweptFilterModule, LinearSweepSpansMinToMax)
{
    SweptFilterModule module = preparedModule();
    module.logSweep = false;
    module.configure(1000.0, 0.0, 1.0);
    module.lfo.resetPhase(90.0);
    double left = 0.0;
    double right = 0.0;
    module.process(left, right);
    expectCutoff(module, 10000.0);
    module.lfo.resetPhase(0.0); // sine zero crossing: the middle of the range
    module.process(left, right);
    // Unipolar 0.5 maps to 100 + 0.5 * (10000 - 100) = 5050 Hz, against 1000 Hz on the log scale.
    expectCutoff(module, 5050.0);
}

TEST(SweptFilterModule, SweepAboveNyquistStaysStable)
{
    // At each of these rates the 20 kHz top of the sweep is above Nyquist (4000, 11025 and 16000
    // Hz), yet three seconds of noise must stay finite and below 50.
    for (const double rate : {8000.0, 22050.0, 32000.0})
    {
        SweptFilterModule module;
        module.prepare(rate);
        module.configure(5000.0, 7.0, 1.0); // sweeps up to 20 kHz
        // A fixed seed keeps the noise and so the result repeatable.
        std::mt19937 random(4);
        std::uniform_real_distribution<double> noise(-1.0, 1.0);
        double largest = 0.0;
        for (int32_t n = 0; n < static_cast<int32_t>(3.0 * rate); ++n)
        {
            double left = noise(random);
            double right = noise(random);
            module.process(left, right);
            largest = std::max({largest, std::fabs(left), std::fabs(right)});
        }
        EXPECT_TRUE(std::isfinite(largest)) << rate;
        EXPECT_LT(largest, 50.0) << rate;
    }
}
