// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dsp/FastMath.h"

#include <numbers>

namespace ZarnikCore
{

// First-order allpass with separate left and right states and one shared coefficient.
class PhaserStage
{
public:
    double sampleRate = 44100.0;
    double coefficient = 0.0;
    double minHz = 0.0;
    double maxHz = 0.0;
    double logRange = 0.0; // log10(maxHz / minHz)
    double piOverFs = 0.0;

    // Sets the sample rate and clears the states.
    void prepare(double fs);
    void setRange(double lowHz, double highHz);

    // Coefficient (1 - tan a) / (1 + tan a) for the angle a = pi f / fs, which places the
    // allpass's 90-degree point at frequencyHz. Angles at or past a quarter turn (the pole of
    // tan) are held at 0.98 of it. Runs six times per sample, so the identity
    // (1 - tan a) / (1 + tan a) = tan(pi / 4 - a) turns it into one tangent on |x| <= pi / 4,
    // where a rational approximation is as accurate as the library's tan.
    void setFrequency(double frequencyHz)
    {
        coefficient = _mm_cvtsd_f64(coefficientsAt(_mm_set1_pd(frequencyHz)));
    }
    // The coefficients setFrequency gives for two frequencies at once.
    __m128d coefficientsAt(__m128d frequencyHz) const
    {
        return coefficientsFor(frequencyHz * _mm_set1_pd(piOverFs));
    }

    double tickLeft(double x) { return tick(x, x1[0], y1[0]); }
    double tickRight(double x) { return tick(x, x1[1], y1[1]); }
    // Both channels at once, the left in the low lane; the same results as the two calls.
    __m128d tickPair(__m128d x) { return tickPair(x, coefficient); }
    // tickPair with the coefficient c in place of the stored one. The terms of the previous
    // frame are summed first, so a chain of stages waits for one product and one subtraction
    // per stage.
    __m128d tickPair(__m128d x, double c)
    {
        const __m128d cc = _mm_set1_pd(c);
        const __m128d y = (_mm_load_pd(x1) + cc * _mm_load_pd(y1)) - cc * x;
        _mm_store_pd(x1, x);
        _mm_store_pd(y1, y);
        return y;
    }
    // tickPair(dry + gain * fedBack, c) with the products of dry and of the gain worked out
    // ahead, so that a chain fed back into this stage waits for one product and one
    // subtraction here too.
    __m128d tickPairFedBack(__m128d dry, __m128d gain, __m128d fedBack, double c)
    {
        const __m128d cc = _mm_set1_pd(c);
        const __m128d y =
            ((_mm_load_pd(x1) + cc * _mm_load_pd(y1)) - cc * dry) - (cc * gain) * fedBack;
        _mm_store_pd(x1, dry + gain * fedBack);
        _mm_store_pd(y1, y);
        return y;
    }

private:
    static constexpr double quarterTurn = std::numbers::pi / 2.0;
    static constexpr double eighthTurn = std::numbers::pi / 4.0;
    static constexpr double limitedAngle = 1.5393804002589986; // 0.98 * pi / 2

    static __m128d coefficientsFor(__m128d angle)
    {
        const __m128d pastPole = _mm_cmpge_pd(angle, _mm_set1_pd(quarterTurn));
        const __m128d a = _mm_or_pd(_mm_and_pd(pastPole, _mm_set1_pd(limitedAngle)),
                                    _mm_andnot_pd(pastPole, angle));
        return FastMath::tanPairWithinEighthTurn(_mm_set1_pd(eighthTurn) - a);
    }

    double tick(double x, double& previousX, double& previousY) const
    {
        const double y = (previousX + coefficient * previousY) - coefficient * x;
        previousX = x;
        previousY = y;
        return y;
    }

    // Previous input and output, left then right.
    alignas(16) double x1[2] = {0.0, 0.0};
    alignas(16) double y1[2] = {0.0, 0.0};
};

} // namespace ZarnikCore
