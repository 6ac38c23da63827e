// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <emmintrin.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <numbers>

namespace ZarnikCore
{

// The responses a state-variable stage mixes from its states, by the codes the filters are
// configured with; any other code mixes silence, so the set stays open rather than an enum.
namespace FilterResponse
{
inline constexpr int32_t lowPass = 0;
inline constexpr int32_t highPass = 1;
inline constexpr int32_t bandPass = 3;
inline constexpr int32_t bandPassTimesK = 4;
inline constexpr int32_t notch = 5;
inline constexpr int32_t peak = 10;
} // namespace FilterResponse

// One two-pole state-variable stage integrated with the trapezoidal rule (zero-delay feedback),
// in the sine-coefficient form.
class Trapezoidal
{
public:
    double s1 = 0.0; // band integrator state
    double s2 = 0.0; // low integrator state
    double k = 0.0;  // damping, 1 / q
    double g0 = 0.0;
    double g1 = 0.0;
    double g2 = 0.0;

    // Coefficients for the normalised angle w = pi * f / fs.
    void setCoefficients(double w, double q);

    // g0, g1 and g2 of setCoefficients for two angles at once (the first in the low lane),
    // both within a quarter turn (|w| <= pi / 2), with k = 1 / q given: the same values.
    struct CoefficientPair
    {
        __m128d g0;
        __m128d g1;
        __m128d g2;
    };
    static CoefficientPair coefficientPairWithinQuarterTurn(__m128d w, double k);
    static constexpr double quarterTurn = std::numbers::pi / 2.0;
    void clear() { s1 = s2 = 0.0; }

    // One sample; filterType selects the response (0 low-pass, 1 high-pass, 3 band-pass,
    // 4 band-pass scaled by k, 5 notch, 10 peak; any other type outputs silence).
    double tick(double x, int32_t filterType)
    {
        const double drive = x - s2;
        const double t1 = s1 * g1 + g0 * drive;
        const double t2 = drive * g2 + g0 * s1;
        const double band = s1 + t1;
        const double low = s2 + t2;
        s1 += 2.0 * t1;
        s2 += 2.0 * t2;
        return flushTiny(mixed(mixFor(filterType), x, band, low));
    }

    // The same step for two channels at once, the left in the low lane: this stage's
    // coefficients with the states of `left` and `right`.
    void tickPair(__m128d& x, Trapezoidal& left, Trapezoidal& right, int32_t filterType) const
    {
        tickPairRun(&x, 1, left, right, filterType);
    }
    // tickPair for `frames` frames in turn, x[n] in and out, the states held in registers.
    void tickPairRun(__m128d* x, int32_t frames, Trapezoidal& left, Trapezoidal& right,
                     int32_t filterType) const
    {
        const Mix& mix = mixFor(filterType);
        const __m128d inputWeight = _mm_set1_pd(mix.input);
        const __m128d bandWeight = _mm_set1_pd(mix.band + mix.bandTimesK * k);
        const __m128d lowWeight = _mm_set1_pd(mix.low);
        const __m128d tiny = _mm_set1_pd(smallestNormalFloat);
        __m128d s1Pair = _mm_set_pd(right.s1, left.s1);
        __m128d s2Pair = _mm_set_pd(right.s2, left.s2);
        for (int32_t n = 0; n < frames; ++n)
        {
            const __m128d drive = x[n] - s2Pair;
            const __m128d t1 = s1Pair * _mm_set1_pd(g1) + _mm_set1_pd(g0) * drive;
            const __m128d t2 = drive * _mm_set1_pd(g2) + _mm_set1_pd(g0) * s1Pair;
            const __m128d band = s1Pair + t1;
            const __m128d low = s2Pair + t2;
            s1Pair += _mm_set1_pd(2.0) * t1;
            s2Pair += _mm_set1_pd(2.0) * t2;
            const __m128d y = inputWeight * x[n] + bandWeight * band + lowWeight * low;
            const __m128d magnitude = _mm_andnot_pd(_mm_set1_pd(-0.0), y);
            x[n] = _mm_andnot_pd(_mm_cmplt_pd(magnitude, tiny), y);
        }
        _mm_storel_pd(&left.s1, s1Pair);
        _mm_storeh_pd(&right.s1, s1Pair);
        _mm_storel_pd(&left.s2, s2Pair);
        _mm_storeh_pd(&right.s2, s2Pair);
    }

private:
    // Output = input * x + (band + bandTimesK * k) * bandOutput + low * lowOutput.
    struct Mix
    {
        double input;
        double band;
        double bandTimesK;
        double low;
    };
    static constexpr Mix silent = {0.0, 0.0, 0.0, 0.0};
    static constexpr std::array<Mix, 11> mixes = {{
        {0.0, 0.0, 0.0, 1.0},   // 0 low-pass
        {1.0, 0.0, -1.0, -1.0}, // 1 high-pass
        silent,                 // 2
        {0.0, 1.0, 0.0, 0.0},   // 3 band-pass
        {0.0, 0.0, 1.0, 0.0},   // 4 band-pass scaled by k
        {1.0, 0.0, -1.0, 0.0},  // 5 notch
        silent,                 // 6
        silent,                 // 7
        silent,                 // 8
        silent,                 // 9
        {1.0, 0.0, -1.0, -2.0}, // 10 peak
    }};

    static const Mix& mixFor(int32_t filterType)
    {
        const bool listed = filterType >= 0 && filterType < static_cast<int32_t>(mixes.size());
        return listed ? mixes[static_cast<std::size_t>(filterType)] : silent;
    }

    template <typename Value> Value mixed(const Mix& mix, Value x, Value band, Value low) const
    {
        return mix.input * x + (mix.band + mix.bandTimesK * k) * band + mix.low * low;
    }

    static constexpr double smallestNormalFloat = 1.175494351e-38;

    static double flushTiny(double y)
    {
        return (y < smallestNormalFloat && y > -smallestNormalFloat) ? 0.0 : y;
    }
};

} // namespace ZarnikCore
