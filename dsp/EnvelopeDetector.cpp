// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/EnvelopeDetector.h"

#include <algorithm>
#include <cmath>

namespace ZarnikCore
{

namespace
{
// Time constants reach 36.7 % (analog) or 1 % (digital) of a step within the set time; the
// logarithms are kept at single precision on purpose, as the control feel was tuned with them.
constexpr double analogTimeConstant = -1.0023934841156006;
constexpr double digitalTimeConstant = -4.605170249938965;
} // namespace

void EnvelopeDetector::init(double sampleRateHz, double attackTimeMs, double releaseTimeMs,
                            bool analogTime, int32_t detectMode, bool logarithmic)
{
    sampleRate = sampleRateHz;
    attackMs = attackTimeMs;
    releaseMs = releaseTimeMs;
    analog = analogTime;
    mode = detectMode;
    logOutput = logarithmic;
    envelope = 0.0;
    output = 0.0;
    updateCoefficients();
}

void EnvelopeDetector::updateCoefficients()
{
    attackCoeff = coefficientFor(attackMs);
    releaseCoeff = coefficientFor(releaseMs);
    riseFallCoeffs[0] = releaseCoeff;
    riseFallCoeffs[1] = attackCoeff;
}

void EnvelopeDetector::setAttackMs(double ms)
{
    attackMs = ms;
    updateCoefficients();
}

void EnvelopeDetector::setReleaseMs(double ms)
{
    releaseMs = ms;
    updateCoefficients();
}

void EnvelopeDetector::setAnalog(bool analogTime)
{
    analog = analogTime;
    updateCoefficients();
}

double EnvelopeDetector::coefficientFor(double ms) const
{
    const double samples = sampleRate * ms * 0.001;
    if (!(samples > 0.0))
        return 0.0; // an instantaneous follower
    return std::exp((analog ? analogTimeConstant : digitalTimeConstant) / samples);
}

double EnvelopeDetector::levelOf(double rawEnvelope) const
{
    const double linear = mode == rootMeanSquare ? std::sqrt(rawEnvelope) : rawEnvelope;
    return logOutput ? decibelsOf(linear) : linear;
}

double EnvelopeDetector::decibelsOf(double linear) const
{
    return linear > 0.0 ? 20.0 * std::log10(linear) : floorDb;
}

} // namespace ZarnikCore
