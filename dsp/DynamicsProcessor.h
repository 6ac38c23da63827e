// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dsp/EnvelopeDetector.h"

#include <cstdint>

namespace ZarnikCore
{

// Stereo compressor / limiter / expander / gate with one detector per channel and an optional
// side chain; the delay uses it as a compressor keyed by the dry input to duck the echoes.
class DynamicsProcessor
{
public:
    enum Mode : int32_t
    {
        compressor = 0,
        limiter = 1,
        expander = 2,
        gate = 3
    };

    EnvelopeDetector detectorLeft;
    EnvelopeDetector detectorRight;
    double thresholdDb = 0.0;
    double ratio = 1.0;
    double kneeDb = 0.0;
    double outputGain = 1.0;
    double sidechainLeft = 0.0;
    double sidechainRight = 0.0;
    bool useSidechain = false;
    int32_t mode = compressor;

    // Both detectors, reporting in dB.
    void initDetectors(double sampleRateHz, double attackMs, double releaseMs, bool analog,
                       int32_t detectMode);
    // gainL and gainR may be null.
    void process(double inL, double inR, double* outL, double* outR, double* gainL, double* gainR);
    // process on `frames` frames in place with the side chain keyLeft/keyRight, as if
    // sidechainLeft/sidechainRight were set to them before each frame: the same samples.
    void processRun(const double* keyLeft, const double* keyRight, double* left, double* right,
                    int32_t frames);
    // The gain for a detector level in dB (the reference form of the gain law).
    double gainForLevelDb(double levelDb) const;

private:
    double slope() const;
    double gainFor(double exponent, const EnvelopeDetector& detector, double rawEnvelope);
    // gainFor on both channels, left in the low lane.
    __m128d gainPair(__m128d rawEnvelopes);
    // gainPair once the cached terms are up to date. Inlined into the run, which calls it
    // every frame.
    [[gnu::always_inline]] __m128d cachedGainPair(__m128d rawEnvelopes);
    // The power of the raw envelope that the gain law without knee applies.
    double levelExponent(const EnvelopeDetector& detector) const;
    // Recomputes the cached terms of the gain law when one of their inputs has changed: the
    // engine sets the threshold every frame, but it moves only with the ducking control.
    void refreshGainTerms();

    // The gain law without knee rewritten on the linear level:
    // 10^(slope (T - x) / 20) = 10^(slope T / 20) * level^-slope, saving a log and a power.
    double cachedThresholdDb = 0.0;
    double cachedRatio = 1.0;
    int32_t cachedMode = -1;
    int32_t cachedDetectorModeLeft = -1;
    int32_t cachedDetectorModeRight = -1;
    double thresholdFactor = 1.0;
    double exponentLeft = 0.0;
    double exponentRight = 0.0;
};

} // namespace ZarnikCore
