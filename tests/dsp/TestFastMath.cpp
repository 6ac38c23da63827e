// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/FastMath.h"
#include "dsp/Overdrive.h"
#include "dsp/Trapezoidal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

using ZarnikCore::FastMath;

namespace
{

// Reads one double out of an SSE2 pair. Index 0 is the low lane, read directly. Any other index
// first copies the high lane down with unpackhi, then reads it.
double lane(__m128d pair, int index)
{
    return index == 0 ? _mm_cvtsd_f64(pair) : _mm_cvtsd_f64(_mm_unpackhi_pd(pair, pair));
}

// Uses absolute error when the reference is exactly zero, so there is no division by zero.
// Otherwise the error is relative: 1.000001 against 1.0 gives 1e-6.
double relativeError(double value, double reference)
{
    return reference == 0.0 ? std::fabs(value) : std::fabs(value / reference - 1.0);
}

// Bounds of one test interval, handed to uniform_real_distribution as its low and high ends.
struct Range
{
    double low;
    double high;
};

} // namespace

TEST(FastMath, ExpMatchesTheLibraryToAFewUlpOverTheWholeRange)
{
    // The ranges the audio paths use (sweeps of a few decades, the overdrive's decaying
    // terms), the reduction's turning points around multiples of ln 2, and the far ends.
    const Range ranges[] = {{-1e-12, 1e-12}, {-0.36, 0.36},   {-3.0, 3.0},    {-7.0, 7.0},
                            {-20.0, 1.0},    {-200.0, 200.0}, {-708.0, 708.0}};
    // A fixed seed makes the 200000 draws per range the same on every run, so any failing argument
    // can be reproduced.
    std::mt19937_64 random(7);
    for (const Range& range : ranges)
    {
        std::uniform_real_distribution<double> pick(range.low, range.high);
        double worst = 0.0;
        for (int i = 0; i < 200000; ++i)
        {
            const double x = pick(random);
            // The second lane gets a negated draw. For the symmetric ranges this is just another
            // sample. For {-20, 1} it makes the high lane cover -1..20 while the low lane covers
            // -20..1.
            const double y = -pick(random);
            // _mm_set_pd takes the high lane first, so x lands in lane 0 and y in lane 1.
            const __m128d pair = FastMath::expPair(_mm_set_pd(y, x));
            worst = std::max({worst, relativeError(lane(pair, 0), std::exp(x)),
                              relativeError(lane(pair, 1), std::exp(y))});
            // The scalar exp must equal lane 0 exactly. Being as accurate as the pair form is not
            // enough; it has to give the same bits.
            ASSERT_EQ(FastMath::exp(x), lane(pair, 0)) << x;
        }
        // 1e-15 is about 4.5 units of 2^-52 (about 2.2e-16), which is the "few ulp" in the test
        // name.
        EXPECT_LT(worst, 1e-15) << range.low << ".." << range.high;
    }
}

TEST(FastMath, ExpIsExactAtZeroAndZeroBelowTheNormalRange)
{
    EXPECT_EQ(FastMath::exp(0.0), 1.0);
    EXPECT_EQ(FastMath::exp(-0.0), 1.0);
    EXPECT_LT(relativeError(FastMath::exp(1.0), std::numbers::e), 1e-15);
    // ln 2 times 10 should reduce to exactly 2^10 = 1024, which checks the reduction at a multiple
    // of ln 2.
    EXPECT_LT(relativeError(FastMath::exp(std::numbers::ln2 * 10.0), 1024.0), 1e-15);
    // exp(-708.5) is already below the smallest normal double (about exp(-708.4)). These inputs
    // must give exactly 0.0, not a subnormal.
    for (const double x : {-708.5, -745.0, -1e4, -1e300})
        EXPECT_EQ(FastMath::exp(x), 0.0) << x;
    // For large positive input only finiteness is required; no particular value is checked.
    EXPECT_TRUE(std::isfinite(FastMath::exp(1e4)));
}

TEST(FastMath, TangentMatchesTheLibraryWithinAnEighthTurn)
{
    double worst = 0.0;
    double worstRatio = 0.0;
    // A step of 1.3e-6 across [-pi/4, pi/4] samples about 1.2 million points.
    for (double x = -std::numbers::pi / 4.0; x <= std::numbers::pi / 4.0; x += 1.3e-6)
    {
        worst = std::max(worst, std::fabs(FastMath::tanWithinEighthTurn(x) - std::tan(x)));
        // The ratio form returns its numerator and denominator separately. Their quotient, formed
        // here, must meet the same 4e-16 bound.
        const auto [numerator, denominator] = FastMath::tanRatioWithinEighthTurn(x);
        worstRatio = std::max(worstRatio, std::fabs(numerator / denominator - std::tan(x)));
    }
    EXPECT_LT(worst, 4e-16);
    EXPECT_LT(worstRatio, 4e-16);
    EXPECT_EQ(FastMath::tanWithinEighthTurn(0.0), 0.0);
}

// The state-variable coefficients from the half-angle tangent against the sine form, over
// every angle the filters use (0 Hz to 0.95 of Nyquist) and a little beyond.
TEST(FastMath, FilterCoefficientsMatchTheSineFormulas)
{
    for (const double q : {0.05, 0.707, 2.0, 4.0})
    {
        // w runs slightly past pi/2 (about 1.5708), beyond the largest angle the filters use.
        for (double w = 0.0; w <= 1.6; w += 1e-4)
        {
            ZarnikCore::Trapezoidal stage;
            stage.setCoefficients(w, q);
            const double k = 1.0 / q;
            // The double-angle identities give sin2W = sin 2w and twoSinSquared = 1 - cos 2w.
            const double sin2W = 2.0 * std::sin(w) * std::cos(w);
            // n is the shared normaliser. At w = pi/4 and q = 1: sin2W = 1 and n = 1/3, so g0 =
            // 1/3, g1 = (-1 - 1)/3 = -2/3 and g2 = 1/3.
            const double n = 1.0 / (sin2W * k + 2.0);
            const double twoSinSquared = 2.0 * std::sin(w) * std::sin(w);
            ASSERT_NEAR(stage.g0, sin2W * n, 1e-14) << w;
            ASSERT_NEAR(stage.g1, (-twoSinSquared - sin2W * k) * n, 1e-14) << w;
            ASSERT_NEAR(stage.g2, twoSinSquared * n, 1e-14) << w;
        }
    }
}

// The overdrive written with the library's exp, as before it ran on pairs.
TEST(FastMath, OverdrivePairMatchesTheLibraryFormulaOnBothLanes)
{
    // Reference curve: u is clamped to ±1e4 before any exponential. The numerator formula is
    // chosen by the sign of u, and the result is scaled by the limit level 0.12 - 0.0004k. At
    // amount 10, k = 18.5 and the limit is 0.1126.
    const auto reference = [](double x, double amount)
    {
        const double k = 0.85 * amount + 10.0;
        const double u = std::clamp(0.686306 * k * x, -1e4, 1e4);
        const double magnitude = std::fabs(u);
        const double g = std::exp(-0.75 * std::sqrt(magnitude));
        const double e2 = std::exp(-2.0 * magnitude);
        const double he = std::exp(-g * u);
        const double numerator = u >= 0.0 ? 1.0 - e2 * he : e2 - he;
        return numerator / (1.0 + e2) * (0.12 - 0.0004 * k);
    };
    std::mt19937_64 random(11);
    // Left samples have a spread of 0.5. Right samples are scaled by 10, so the high lane often
    // reaches large |u|.
    std::normal_distribution<double> noise(0.0, 0.5);
    for (const double amount : {0.2, 10.0, 50.0, 70.0})
    {
        for (int i = 0; i < 100000; ++i)
        {
            const double left = noise(random);
            // Every seventh frame puts the same magnitude with opposite signs in the two lanes.
            const double right = i % 7 == 0 ? -left : noise(random) * 10.0;
            const __m128d driven = ZarnikCore::overdrivePair(_mm_set_pd(right, left), amount);
            // Outputs are bounded by the limit level of about 0.1, so an absolute 1e-15 requires
            // near-identical results.
            ASSERT_NEAR(lane(driven, 0), reference(left, amount), 1e-15) << left;
            ASSERT_NEAR(lane(driven, 1), reference(right, amount), 1e-15) << right;
        }
    }
}
