// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <emmintrin.h>

#include <cmath>
#include <cstdint>

namespace ZarnikCore
{

// Level follower with separate attack and release time constants: peak, mean square or RMS,
// optionally reported in dB.
class EnvelopeDetector
{
public:
    enum Mode : int32_t
    {
        peak = 0,
        meanSquare = 1,
        rootMeanSquare = 2
    };

    double floorDb = -120.0;
    // Set through init and the setters, which also update the copy used per sample.
    double attackCoeff = 0.0;
    double releaseCoeff = 0.0;
    double attackMs = 0.0;
    double releaseMs = 0.0;
    double sampleRate = 44100.0;
    double envelope = 0.0;
    double output = 0.0;
    int32_t mode = peak;
    bool analog = true;
    bool logOutput = false;

    void init(double sampleRateHz, double attackTimeMs, double releaseTimeMs, bool analogTime,
              int32_t detectMode, bool logarithmic);
    void setAttackMs(double ms);
    void setReleaseMs(double ms);
    void setAnalog(bool analogTime);
    double detect(double x)
    {
        const double e = track(x);
        output = mode == rootMeanSquare ? std::sqrt(e) : e;
        return logOutput ? decibelsOf(output) : output;
    }
    // Advances the envelope exactly as detect does and returns it raw (the mean square in the
    // RMS mode), leaving `output` untouched: for consumers that compare levels without the
    // square root or the logarithm.
    double track(double x)
    {
        const bool squared = mode == meanSquare || mode == rootMeanSquare;
        const double a = squared ? x * x : std::fabs(x);
        // Rising or falling picks the coefficient by index, not by a branch: on noisy signals
        // the direction changes unpredictably.
        const double e = (envelope - a) * riseFallCoeffs[a > envelope ? 1 : 0] + a;
        // Negative values and values too small to be normal numbers become 0.
        envelope = e < smallestNormal ? 0.0 : e;
        return envelope;
    }

    // detect and track for the two detectors of a stereo pair, which share their mode and
    // output form, at once: x and the result hold the left in the low lane. The same results
    // as the calls on each detector.
    static __m128d detectPair(EnvelopeDetector& left, EnvelopeDetector& right, __m128d x)
    {
        const __m128d e = trackPair(left, right, x);
        const __m128d level = left.mode == rootMeanSquare ? _mm_sqrt_pd(e) : e;
        _mm_storel_pd(&left.output, level);
        _mm_storeh_pd(&right.output, level);
        if (left.logOutput)
            return _mm_set_pd(right.decibelsOf(right.output), left.decibelsOf(left.output));
        return level;
    }
    static __m128d trackPair(EnvelopeDetector& left, EnvelopeDetector& right, __m128d x)
    {
        const __m128d kept =
            stepPair(_mm_set_pd(right.envelope, left.envelope), rectifyPair(left.squares(), x),
                     attackPair(left, right), releasePair(left, right));
        _mm_storel_pd(&left.envelope, kept);
        _mm_storeh_pd(&right.envelope, kept);
        return kept;
    }

    // The steps of trackPair, for a pair whose envelopes stay in registers over many frames.
    bool squares() const { return mode == meanSquare || mode == rootMeanSquare; }
    static __m128d rectifyPair(bool squared, __m128d x)
    {
        return squared ? x * x : _mm_andnot_pd(_mm_set1_pd(-0.0), x);
    }
    static __m128d attackPair(const EnvelopeDetector& left, const EnvelopeDetector& right)
    {
        return _mm_set_pd(right.riseFallCoeffs[1], left.riseFallCoeffs[1]);
    }
    static __m128d releasePair(const EnvelopeDetector& left, const EnvelopeDetector& right)
    {
        return _mm_set_pd(right.riseFallCoeffs[0], left.riseFallCoeffs[0]);
    }
    static __m128d stepPair(__m128d envelope, __m128d rectified, __m128d attack, __m128d release)
    {
        return flushTinyPair(stepPairUnflushed(envelope, rectified, attack, release));
    }
    // Values below the smallest normal float (and negative ones) become 0, as in track.
    static __m128d flushTinyPair(__m128d e)
    {
        return _mm_andnot_pd(_mm_cmplt_pd(e, _mm_set1_pd(smallestNormal)), e);
    }
    // stepPair without turning values too small to be normal floats into 0: the same result
    // wherever that value stays normal, a few cycles sooner.
    static __m128d stepPairUnflushed(__m128d envelope, __m128d rectified, __m128d attack,
                                     __m128d release)
    {
        const __m128d rising = _mm_cmpgt_pd(rectified, envelope);
        const __m128d coefficient =
            _mm_or_pd(_mm_and_pd(rising, attack), _mm_andnot_pd(rising, release));
        return (envelope - rectified) * coefficient + rectified;
    }
    static constexpr double smallestNormal = 1.175494351e-38;

    // The level detect would report for a raw envelope value.
    double levelOf(double rawEnvelope) const;

private:
    void updateCoefficients();

    double riseFallCoeffs[2] = {0.0, 0.0}; // release, attack

    double coefficientFor(double ms) const;
    double decibelsOf(double linear) const;
};

} // namespace ZarnikCore
