// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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

    // The level detect would report for a raw envelope value.
    double levelOf(double rawEnvelope) const;

private:
    static constexpr double smallestNormal = 1.175494351e-38;

    void updateCoefficients();

    double riseFallCoeffs[2] = {0.0, 0.0}; // release, attack

    double coefficientFor(double ms) const;
    double decibelsOf(double linear) const;
};

} // namespace ZarnikCore
