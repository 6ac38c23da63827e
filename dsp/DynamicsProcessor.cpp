// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/DynamicsProcessor.h"

#include <algorithm>
#include <cmath>

namespace ZarnikCore
{

// Both channels' detectors get the same timing, mode and flags.
void DynamicsProcessor::initDetectors(double sampleRateHz, double attackMs, double releaseMs,
                                      bool analog, int32_t detectMode)
{
    detectorLeft.init(sampleRateHz, attackMs, releaseMs, analog, detectMode, true);
    detectorRight.init(sampleRateHz, attackMs, releaseMs, analog, detectMode, true);
}

// The share of the level's distance from the threshold that the gain takes away. Compressor at
// ratio 4: 0.75, so a level 8 dB over gets -6 dB and comes out 2 dB over. Expander at ratio 2:
// -0.5, so 10 dB under gets -5 dB.
double DynamicsProcessor::slope() const
{
    switch (mode)
    {
    case compressor:
        return 1.0 - 1.0 / ratio;
    case limiter:
        return 1.0;
    case expander:
        return 1.0 / ratio - 1.0;
    case gate:
        return -1.0;
    default:
        return 0.0;
    }
}

double DynamicsProcessor::gainForLevelDb(double levelDb) const
{
    // Modes outside compressor..gate, in the enum's order, leave the signal at unity.
    if (mode < compressor || mode > gate)
        return 1.0;
    double s = slope();
    const double halfKnee = kneeDb * 0.5;
    // Inside the knee the slope rises linearly from 0 at its start to full at its end. Threshold
    // -20, knee 10: start -25, end -15, so a level of -20 uses half the slope.
    if (kneeDb > 0.0 && levelDb > thresholdDb - halfKnee && levelDb < thresholdDb + halfKnee)
    {
        const double kneeStart = thresholdDb - halfKnee;
        const double kneeEnd = std::min(0.0, thresholdDb + halfKnee);
        // When the knee would start at or above 0 dB, the full slope applies.
        if (kneeEnd > kneeStart)
            s *= std::min(1.0, (levelDb - kneeStart) / (kneeEnd - kneeStart));
    }
    // Clamping the dB gain at 0 keeps the gain from ever boosting.
    return std::pow(10.0, std::min(0.0, s * (thresholdDb - levelDb)) / 20.0);
}

void DynamicsProcessor::refreshGainTerms()
{
    // The closed-form terms depend only on these five values, so they are recomputed only when one
    // of them changes.
    if (cachedThresholdDb == thresholdDb && cachedRatio == ratio && cachedMode == mode &&
        cachedDetectorModeLeft == detectorLeft.mode &&
        cachedDetectorModeRight == detectorRight.mode)
        return;
    cachedThresholdDb = thresholdDb;
    cachedRatio = ratio;
    cachedMode = mode;
    cachedDetectorModeLeft = detectorLeft.mode;
    cachedDetectorModeRight = detectorRight.mode;
    // Gain dB = s(T - L) splits into 10^(sT/20) times level^(-s); thresholdFactor is the first
    // factor, and the second becomes a power of the raw envelope.
    thresholdFactor = std::pow(10.0, slope() * thresholdDb / 20.0);
    exponentLeft = levelExponent(detectorLeft);
    exponentRight = levelExponent(detectorRight);
}

double DynamicsProcessor::gainFor(double exponent, const EnvelopeDetector& detector,
                                  double rawEnvelope)
{
    if (mode < compressor || mode > gate)
        return 1.0;
    // The closed form has no knee and needs a positive envelope, so those cases take the dB path
    // through the detector's levelOf.
    if (kneeDb > 0.0 || !(rawEnvelope > 0.0))
        return gainForLevelDb(detector.levelOf(rawEnvelope));
    double levelPower;
    // Equal to rawEnvelope^-0.25 without calling pow.
    if (exponent == -0.25) // ratio 2 on an RMS detector, the ducker's setting
        levelPower = 1.0 / std::sqrt(std::sqrt(rawEnvelope));
    else if (exponent == 0.0)
        levelPower = 1.0;
    else
        levelPower = std::pow(rawEnvelope, exponent);
    // Capped at 1, as the dB path caps at 0 dB.
    return std::min(1.0, thresholdFactor * levelPower);
}

double DynamicsProcessor::levelExponent(const EnvelopeDetector& detector) const
{
    // The RMS level is the square root of the raw envelope, so its power halves.
    return -slope() * (detector.mode == EnvelopeDetector::rootMeanSquare ? 0.5 : 1.0);
}

// Refreshes the cache for a single frame; processRun refreshes once per run instead.
__m128d DynamicsProcessor::gainPair(__m128d rawEnvelopes)
{
    refreshGainTerms();
    return cachedGainPair(rawEnvelopes);
}

inline __m128d DynamicsProcessor::cachedGainPair(__m128d rawEnvelopes)
{
    const double rawLeft = _mm_cvtsd_f64(rawEnvelopes);
    const double rawRight = _mm_cvtsd_f64(_mm_unpackhi_pd(rawEnvelopes, rawEnvelopes));
    // The two-lane shortcut needs both channels in the ratio-2 RMS case; otherwise each lane goes
    // through gainFor.
    const bool quarterPower = mode >= compressor && mode <= gate && !(kneeDb > 0.0) &&
                              rawLeft > 0.0 && rawRight > 0.0 && exponentLeft == -0.25 &&
                              exponentRight == -0.25;
    if (!quarterPower)
        return _mm_set_pd(gainFor(exponentRight, detectorRight, rawRight),
                          gainFor(exponentLeft, detectorLeft, rawLeft));
    // gainFor's ratio-2 RMS case, for both channels in one go.
    const __m128d levelPower = _mm_set1_pd(1.0) / _mm_sqrt_pd(_mm_sqrt_pd(rawEnvelopes));
    return _mm_min_pd(_mm_set1_pd(1.0), _mm_set1_pd(thresholdFactor) * levelPower);
}

void DynamicsProcessor::process(double inL, double inR, double* outL, double* outR, double* gainL,
                                double* gainR)
{
    const __m128d input = _mm_set_pd(inR, inL);
    // With the sidechain, the detectors track the stored key values while the gain still scales
    // the input.
    const __m128d detected = useSidechain ? _mm_set_pd(sidechainRight, sidechainLeft) : input;
    const __m128d gains =
        gainPair(EnvelopeDetector::trackPair(detectorLeft, detectorRight, detected));
    // The make-up gain multiplies the output but not the gains written out below.
    const __m128d output = gains * input * _mm_set1_pd(outputGain);
    _mm_storel_pd(outL, output);
    _mm_storeh_pd(outR, output);
    if (gainL != nullptr)
        _mm_storel_pd(gainL, gains);
    if (gainR != nullptr)
        _mm_storeh_pd(gainR, gains);
}

void DynamicsProcessor::processRun(const double* keyLeft, const double* keyRight, double* left,
                                   double* right, int32_t frames)
{
    // Returning here keeps the key reads at frames - 1 inside the arrays.
    if (frames <= 0)
        return;
    refreshGainTerms();
    const __m128d makeUp = _mm_set1_pd(outputGain);
    for (int32_t n = 0; n < frames; ++n)
    {
        const __m128d input = _mm_set_pd(right[n], left[n]);
        const __m128d detected = useSidechain ? _mm_set_pd(keyRight[n], keyLeft[n]) : input;
        const __m128d gains =
            cachedGainPair(EnvelopeDetector::trackPair(detectorLeft, detectorRight, detected));
        const __m128d output = gains * input * makeUp;
        _mm_storel_pd(&left[n], output);
        _mm_storeh_pd(&right[n], output);
    }
    // The keys are read even without the sidechain, so both arrays must hold `frames` entries; the
    // last pair is kept for a later process call.
    sidechainLeft = keyLeft[frames - 1];
    sidechainRight = keyRight[frames - 1];
}

} // namespace ZarnikCore
