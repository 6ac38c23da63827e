// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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
    double detect(double x);
    // Advances the envelope exactly as detect does and returns it raw (the mean square in the
    // RMS mode), leaving `output` untouched: for consumers that compare levels without the
    // square root or the logarithm.
    double track(double x);
    // The level detect would report for a raw envelope value.
    double levelOf(double rawEnvelope) const;

private:
    double coefficientFor(double ms) const;
    double decibelsOf(double linear) const;
};

} // namespace ZarnikCore
