// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/Overdrive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

using ZarnikCore::overdriveSample;

namespace
{

// Amount 0 gives k = 10; amount 70 gives k = 69.5.
double curveK(double amount)
{
    return 0.85 * amount + 10.0;
}

// Amount 70 gives 0.12 - 0.0278 = 0.0922. Amount 0.7 gives about 0.11576.
double limitLevel(double amount)
{
    return 0.12 - 0.0004 * curveK(amount);
}

// The shaping curve written out directly, in extended precision; overflows for large |x|.
long double literalCurve(long double x, long double amount)
{
    const long double k = 0.85L * amount + 10.0L;
    const long double u = 0.686306L * k * x;
    // In long double, e*e overflows only at a larger u than in double, so this reference stays
    // finite wherever the double form is finite.
    const long double e = std::exp(u);
    const long double g = std::exp(-0.75L * std::sqrt(std::fabs(u)));
    const long double h = std::exp(-(g + 1.0L) * u);
    return (e - h) * e / (e * e + 1.0L) * (0.12L - 0.0004L * k);
}

// Literal double-precision form, for locating where it stops being finite.
double literalDouble(double x, double amount)
{
    // The same formula in double. It is used only to find where it stops being finite, never as
    // the expected value.
    const double k = curveK(amount);
    const double u = 0.686306 * k * x;
    const double e = std::exp(u);
    const double g = std::exp(-0.75 * std::sqrt(std::fabs(u)));
    const double h = std::exp(-(g + 1.0) * u);
    return (e - h) * e / (e * e + 1.0) * (0.12 - 0.0004 * k);
}

} // namespace

TEST(Overdrive, SmallAmountsAreAnExactBypass)
{
    // Amounts of 0.1 or less, including negative ones, must return the input unchanged, even for
    // 1e300.
    for (const double amount : {0.0, 0.05, 0.1, -3.0})
        for (const double x : {0.0, 0.3, -0.9, 1e300, -1e-300})
            EXPECT_EQ(overdriveSample(x, amount), x) << amount;
}

TEST(Overdrive, MatchesTheLiteralCurveWhereverThatIsFinite)
{
    for (const double amount : {0.7, 7.0, 35.0, 70.0})
    {
        for (double x = -20.0; x <= 20.0; x += 0.0013)
        {
            const long double expected = literalCurve(x, amount);
            // Points where the double form overflows are skipped. The remaining points are
            // compared against the long double value to 1e-12.
            if (!std::isfinite(literalDouble(x, amount)))
                continue;
            ASSERT_NEAR(overdriveSample(x, amount), static_cast<double>(expected), 1e-12)
                << "x " << x << " amount " << amount;
        }
    }
}

TEST(Overdrive, EveryFiniteInputGivesAFiniteBoundedOutput)
{
    constexpr double most = std::numeric_limits<double>::max();
    constexpr double least = std::numeric_limits<double>::denorm_min();
    for (const double amount : {0.2, 0.7, 70.0})
    {
        for (const double x : {0.0, -0.0, least, -least, 1e-300, -1e-300, 7.4, 7.5, -15.0, -16.0,
                               100.0, -100.0, 1e300, -1e300, most, -most})
        {
            const double y = overdriveSample(x, amount);
            EXPECT_TRUE(std::isfinite(y)) << x << " amount " << amount;
            // Three times the limit level is a loose bound. It catches blow-ups, not small
            // overshoot.
            EXPECT_LE(std::fabs(y), 3.0 * limitLevel(amount)) << x;
            if (y != 0.0)
            {
                // A zero output is exempt, so 0.0 and -0.0 inputs do not need a matching sign.
                EXPECT_EQ(y < 0.0, x < 0.0) << x; // the curve keeps the sign
            }
        }
        EXPECT_EQ(overdriveSample(0.0, amount), 0.0);
    }
}

TEST(Overdrive, LargeInputsTendToTheLimitLevel)
{
    for (const double amount : {0.7, 70.0})
    {
        EXPECT_NEAR(overdriveSample(1e6, amount), limitLevel(amount), 1e-12);
        EXPECT_NEAR(overdriveSample(-1e6, amount), -limitLevel(amount), 1e-3);
        // Even at 1e300, whose literal form would overflow, the output must sit on the limit level
        // to 1e-15.
        EXPECT_NEAR(overdriveSample(1e300, amount), limitLevel(amount), 1e-15);
        EXPECT_NEAR(overdriveSample(-1e300, amount), -limitLevel(amount), 1e-15);
    }
}

TEST(Overdrive, ContinuousAndMonotonicAcrossTheFormerOverflowPoints)
{
    const double amount = 70.0;
    // Where exp(u)^2 and exp(-(g + 1) u) leave the double range at this amount.
    double overflowAbove = 0.0;
    // Walks outward from 0 in steps of 0.001. It stops at the first x where the literal double
    // form is no longer finite.
    while (std::isfinite(literalDouble(overflowAbove, amount)))
        overflowAbove += 0.001;
    double overflowBelow = 0.0;
    while (std::isfinite(literalDouble(overflowBelow, amount)))
        overflowBelow -= 0.001;
    // At amount 70, k = 69.5 and u is about 47.7x. e*e = exp(2u) overflows near 2u = 709.8, so x
    // is about 7.44. h = exp((g + 1)|u|) with g about 2e-9 overflows near |u| = 709.8, so x is
    // about -14.9.
    EXPECT_NEAR(overflowAbove, 7.4, 0.1);
    EXPECT_NEAR(overflowBelow, -15.0, 0.5);

    for (const double centre : {overflowAbove, overflowBelow})
    {
        // Steps of 1e-4 over ±0.5 give about 10000 comparisons. Each jump must stay under 1e-6 to
        // count as continuous.
        const double step = 1e-4;
        double previous = overdriveSample(centre - 0.5, amount);
        int32_t rising = 0;
        int32_t falling = 0;
        for (double x = centre - 0.5 + step; x <= centre + 0.5; x += step)
        {
            const double y = overdriveSample(x, amount);
            ASSERT_LT(std::fabs(y - previous), 1e-6) << x;
            rising += y > previous ? 1 : 0;
            falling += y < previous ? 1 : 0;
            previous = y;
        }
        // Equal neighbours count as neither rising nor falling. Monotonic therefore means only one
        // of the two counters moved.
        EXPECT_TRUE(rising == 0 || falling == 0) << "not monotonic around " << centre;
    }
}

TEST(Overdrive, SmallSignalGainFollowsTheCurve)
{
    // 1.5 * 0.686306 * k * (0.12 - 0.0004 k): about 1.26 at amount 0.7 and 6.6 at 70.
    struct Case
    {
        double amount;
        double gain;
    };
    for (const Case& c : {Case{0.7, 1.2626}, Case{70.0, 6.597}})
    {
        // Checks the stated gains themselves. At amount 0.7, 1.5 × 0.686306 × 10.595 × 0.115762 is
        // about 1.2626. At amount 70, 1.5 × 47.698 × 0.0922 is about 6.597.
        EXPECT_NEAR(1.5 * 0.686306 * curveK(c.amount) * limitLevel(c.amount), c.gain, 1e-3);
        for (const double x : {1e-12, -1e-12})
            EXPECT_NEAR(overdriveSample(x, c.amount) / x, c.gain, 1e-3 * c.gain) << c.amount;
    }
}

TEST(Overdrive, RunGivesTheSamplesOfTheCurveFrameByFrame)
{
    std::vector<double> left;
    std::vector<double> right;
    // Left sweeps magnitudes from 1e-4 to 1e4 through n % 9 - 4. Right ramps from 0 down to -3,
    // with a 1e300 spike at frame 50.
    for (int32_t n = 0; n < 101; ++n)
    {
        left.push_back(std::sin(0.37 * n) * std::pow(10.0, n % 9 - 4));
        right.push_back(-0.03 * n + (n == 50 ? 1e300 : 0.0));
    }
    // Amount 0.05 lies in the bypass range, so the run must also reproduce the bypass.
    for (const double amount : {0.05, 0.5, 35.0, 70.0})
    {
        std::vector<double> runLeft = left;
        std::vector<double> runRight = right;
        // The run overwrites both arrays of 101 frames in place. Every sample must equal the
        // single-sample call exactly.
        ZarnikCore::overdriveRun(runLeft.data(), runRight.data(), 101, amount);
        for (size_t n = 0; n < left.size(); ++n)
        {
            ASSERT_EQ(runLeft[n], ZarnikCore::overdriveSample(left[n], amount))
                << amount << " " << n;
            ASSERT_EQ(runRight[n], ZarnikCore::overdriveSample(right[n], amount))
                << amount << " " << n;
        }
    }
}
