// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/ZDCoreSVFModule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>

using ZarnikCore::ZDCoreSVFModule;

namespace
{

constexpr double pi = std::numbers::pi;

// A single stage, cleared by reset, with coefficients set last; the gain argument is 0.
ZDCoreSVFModule makeFilter(double fs, int32_t filterType, double frequencyHz, double q)
{
    ZDCoreSVFModule filter;
    filter.setSampleRate(fs);
    filter.filterType = filterType;
    filter.stageCount = 1;
    filter.reset();
    filter.setParameters(frequencyHz, q, 0.0);
    return filter;
}

// Steady-state gain in dB of the left channel for a sine at frequencyHz, measured by
// correlating one second of output with sine and cosine after one second of settling.
double sineGainDb(ZDCoreSVFModule filter, double fs, double frequencyHz)
{
    // Settling and measuring each last one second of samples. The filter is taken by value, so
    // every measurement starts from the caller's state and leaves it untouched.
    const auto settle = static_cast<int32_t>(fs);
    const auto measure = static_cast<int32_t>(fs);
    double sinSum = 0.0;
    double cosSum = 0.0;
    for (int32_t n = 0; n < settle + measure; ++n)
    {
        const double angle = 2.0 * pi * frequencyHz * n / fs;
        const double y = filter.processLeft(std::sin(angle));
        if (n >= settle)
        {
            sinSum += y * std::sin(angle);
            cosSum += y * std::cos(angle);
        }
    }
    // For an output A·sin(angle + φ), the sums approach measure/2 · A·cos φ and measure/2 · A·sin
    // φ, so 2 / measure times their hypotenuse gives A whatever the phase; A = 0.5, for instance,
    // reports -6.02 dB.
    const double amplitude = 2.0 / measure * std::hypot(sinSum, cosSum);
    return 20.0 * std::log10(amplitude);
}

// Feeds a constant 1.0 for one second and returns the last output, the settled DC gain.
double dcGain(ZDCoreSVFModule filter)
{
    double y = 0.0;
    for (int32_t n = 0; n < 44100; ++n)
        y = filter.processLeft(1.0);
    return y;
}

} // namespace

TEST(ZDCoreSVFModule, LowPassAt1kHzPassesDcAndFallsTwelveDbPerOctave)
{
    // At its cutoff a q of 0.707 low-pass gives about -3 dB.
    const ZDCoreSVFModule lowPass = makeFilter(44100.0, 0, 1000.0, 0.707);
    EXPECT_NEAR(dcGain(lowPass), 1.0, 1e-9);
    EXPECT_NEAR(sineGainDb(lowPass, 44100.0, 1000.0), -3.0, 0.1);
    // About 40 dB a decade up; the bilinear frequency warping steepens it to about 43 dB
    // this close to Nyquist.
    EXPECT_NEAR(sineGainDb(lowPass, 44100.0, 10000.0), -41.5, 2.5);
}

TEST(ZDCoreSVFModule, ResponsesByFilterType)
{
    struct Case
    {
        int32_t filterType;
        double q;
        double frequencyHz;
        double expectedDb;
        double toleranceDb;
    };
    // Centre 1 kHz at 44.1 kHz.
    const Case cases[] = {
        {1, 0.707, 10000.0, 0.0, 0.1}, // high-pass passes the treble
        {1, 0.707, 100.0, -40.0, 1.0}, // and falls 12 dB per octave below
        {3, 4.0, 1000.0, 12.04, 0.1},  // band-pass peaks at q
        {4, 4.0, 1000.0, 0.0, 0.1},    // scaled band-pass peaks at unity
        {4, 4.0, 100.0, -32.0, 1.0},   // one decade away: q * 10 less
        {5, 0.707, 100.0, 0.0, 0.1},   // notch leaves far frequencies
        {10, 2.0, 1000.0, 12.04, 0.1}, // peak output reaches 2 q at the centre
        {10, 2.0, 50.0, 0.0, 0.1},     // and unity far below
    };
    for (const Case& c : cases)
    {
        const ZDCoreSVFModule filter = makeFilter(44100.0, c.filterType, 1000.0, c.q);
        EXPECT_NEAR(sineGainDb(filter, 44100.0, c.frequencyHz), c.expectedDb, c.toleranceDb)
            << "type " << c.filterType << " at " << c.frequencyHz << " Hz";
    }
    // The high-pass must settle to exactly zero on a constant input.
    EXPECT_NEAR(dcGain(makeFilter(44100.0, 1, 1000.0, 0.707)), 0.0, 1e-9);
}

TEST(ZDCoreSVFModule, NotchRemovesSineAtItsCentre)
{
    for (const double centreHz : {440.0, 1000.0, 5000.0})
    {
        const ZDCoreSVFModule notch = makeFilter(44100.0, 5, centreHz, 2.0);
        // At its own centre the notch must take a sine below -80 dB for each of the three centres.
        EXPECT_LT(sineGainDb(notch, 44100.0, centreHz), -80.0) << centreHz;
    }
}

TEST(ZDCoreSVFModule, UnknownFilterTypesOutputSilence)
{
    // Each of these type codes must give exactly 0 on both channels for any input, unlike the
    // types 0, 1, 3, 4, 5 and 10 tested above.
    for (const int32_t filterType : {2, 6, 9, 11, -1, 1000})
    {
        ZDCoreSVFModule filter = makeFilter(44100.0, filterType, 1000.0, 0.707);
        std::mt19937 random(7);
        std::uniform_real_distribution<double> noise(-1.0, 1.0);
        for (int32_t n = 0; n < 1000; ++n)
        {
            ASSERT_EQ(filter.processLeft(noise(random)), 0.0) << filterType;
            ASSERT_EQ(filter.processRight(noise(random)), 0.0) << filterType;
        }
    }
}

TEST(ZDCoreSVFModule, ChannelsAreIndependentAndResetKeepsCoefficients)
{
    ZDCoreSVFModule filter = makeFilter(44100.0, 0, 1000.0, 0.707);
    const ZDCoreSVFModule fresh = filter;
    for (int32_t n = 0; n < 500; ++n)
    {
        filter.processLeft(std::sin(0.1 * n));
        // The right channel sees only zeros while the left is driven, so any shared state would
        // show as a non-zero right output.
        ASSERT_EQ(filter.processRight(0.0), 0.0);
    }
    // reset returns 0 and clears the running state; afterwards the filter must match a copy made
    // before any processing, bit for bit, so the coefficients survive it.
    EXPECT_EQ(filter.reset(), 0);
    ZDCoreSVFModule reference = fresh;
    for (int32_t n = 0; n < 500; ++n)
    {
        const double x = std::cos(0.03 * n);
        ASSERT_EQ(filter.processLeft(x), reference.processLeft(x));
        ASSERT_EQ(filter.processRight(x), reference.processRight(x));
    }
}

TEST(ZDCoreSVFModule, OutputsBelowSmallestNormalFloatBecomeZero)
{
    ZDCoreSVFModule filter = makeFilter(44100.0, 0, 1000.0, 0.707);
    for (int32_t n = 0; n < 2000; ++n)
        ASSERT_EQ(filter.processLeft(1e-39), 0.0);
    // Flushing must not stop the filter: a normal input still produces output.
    EXPECT_GT(filter.processLeft(1.0), 0.0);
}

TEST(ZDCoreSVFModule, FrequenciesAboveTheLimitStayStableAtLowSampleRates)
{
    for (const double fs : {8000.0, 16000.0, 22050.0, 32000.0})
    {
        for (const int32_t filterType : {0, 1, 5})
        {
            ZDCoreSVFModule filter = makeFilter(fs, filterType, 20000.0, 0.707);
            // The frequency limit is 95 % of Nyquist, e.g. 3800 Hz at 8 kHz, so the 20 kHz request
            // is clamped; noise must then stay finite and below 10.
            EXPECT_DOUBLE_EQ(filter.maxFrequency, 0.95 * fs / 2.0);
            std::mt19937 random(3);
            std::uniform_real_distribution<double> noise(-1.0, 1.0);
            double largest = 0.0;
            for (int32_t n = 0; n < static_cast<int32_t>(3.0 * fs); ++n)
                largest = std::max(largest, std::fabs(filter.processLeft(noise(random))));
            EXPECT_TRUE(std::isfinite(largest)) << fs;
            EXPECT_LT(largest, 10.0) << fs << " type " << filterType;
        }
    }
}

TEST(ZDCoreSVFModule, CoefficientsAtUsualRatesAreTheUnlimitedFormula)
{
    // The 20 kHz request is below the limit at both rates (20947.5 and 22800 Hz), so the
    // coefficients must come from the unclamped prewarped formula with w = pi·f / fs and k = 1 /
    // q.
    for (const double fs : {44100.0, 48000.0})
    {
        const double q = 0.707;
        const ZDCoreSVFModule filter = makeFilter(fs, 0, 20000.0, q);
        const double w = pi * 20000.0 / fs;
        const double k = 1.0 / q;
        const double n = 1.0 / (std::sin(2.0 * w) * k + 2.0);
        const double sinSquared = std::sin(w) * std::sin(w);
        for (const auto& stage : {filter.leftStages[0], filter.rightStages[0]})
        {
            EXPECT_DOUBLE_EQ(stage.k, k);
            EXPECT_NEAR(stage.g0, std::sin(2.0 * w) * n, 1e-14);
            EXPECT_NEAR(stage.g1, (-2.0 * sinSquared - std::sin(2.0 * w) * k) * n, 1e-14);
            EXPECT_NEAR(stage.g2, 2.0 * sinSquared * n, 1e-14);
        }
    }
}
