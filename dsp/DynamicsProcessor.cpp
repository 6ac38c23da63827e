// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/DynamicsProcessor.h"

#include <algorithm>
#include <cmath>

namespace ZarnikCore
{

void DynamicsProcessor::initDetectors(double sampleRateHz, double attackMs, double releaseMs,
                                      bool analog, int32_t detectMode)
{
    detectorLeft.init(sampleRateHz, attackMs, releaseMs, analog, detectMode, true);
    detectorRight.init(sampleRateHz, attackMs, releaseMs, analog, detectMode, true);
}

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
    if (mode < compressor || mode > gate)
        return 1.0;
    double s = slope();
    const double halfKnee = kneeDb * 0.5;
    if (kneeDb > 0.0 && levelDb > thresholdDb - halfKnee && levelDb < thresholdDb + halfKnee)
    {
        const double kneeStart = thresholdDb - halfKnee;
        const double kneeEnd = std::min(0.0, thresholdDb + halfKnee);
        if (kneeEnd > kneeStart)
            s *= std::min(1.0, (levelDb - kneeStart) / (kneeEnd - kneeStart));
    }
    return std::pow(10.0, std::min(0.0, s * (thresholdDb - levelDb)) / 20.0);
}

void DynamicsProcessor::refreshThresholdFactor()
{
    if (cachedThresholdDb == thresholdDb && cachedRatio == ratio && cachedMode == mode)
        return;
    cachedThresholdDb = thresholdDb;
    cachedRatio = ratio;
    cachedMode = mode;
    thresholdFactor = std::pow(10.0, slope() * thresholdDb / 20.0);
}

double DynamicsProcessor::gainFor(const EnvelopeDetector& detector, double rawEnvelope)
{
    if (mode < compressor || mode > gate)
        return 1.0;
    if (kneeDb > 0.0 || !(rawEnvelope > 0.0))
        return gainForLevelDb(detector.levelOf(rawEnvelope));
    refreshThresholdFactor();
    // The RMS level is the square root of the raw envelope, so its power halves.
    const double exponent =
        -slope() * (detector.mode == EnvelopeDetector::rootMeanSquare ? 0.5 : 1.0);
    double levelPower;
    if (exponent == -0.25) // ratio 2 on an RMS detector, the ducker's setting
        levelPower = 1.0 / std::sqrt(std::sqrt(rawEnvelope));
    else if (exponent == 0.0)
        levelPower = 1.0;
    else
        levelPower = std::pow(rawEnvelope, exponent);
    return std::min(1.0, thresholdFactor * levelPower);
}

void DynamicsProcessor::process(double inL, double inR, double* outL, double* outR, double* gainL,
                                double* gainR)
{
    const double rawLeft = detectorLeft.track(useSidechain ? sidechainLeft : inL);
    const double rawRight = detectorRight.track(useSidechain ? sidechainRight : inR);
    const double left = gainFor(detectorLeft, rawLeft);
    const double right = gainFor(detectorRight, rawRight);
    *outL = left * inL * outputGain;
    *outR = right * inR * outputGain;
    if (gainL != nullptr)
        *gainL = left;
    if (gainR != nullptr)
        *gainR = right;
}

} // namespace ZarnikCore
