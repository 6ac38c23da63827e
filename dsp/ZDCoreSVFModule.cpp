// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/ZDCoreSVFModule.h"

#include <algorithm>
#include <numbers>

namespace ZarnikCore
{

void ZDCoreSVFModule::setSampleRate(double fs)
{
    sampleRate = fs;
    piOverSampleRate = std::numbers::pi / fs;
    nyquist = fs * 0.5;
    maxFrequency = nyquist * 0.95;
}

int32_t ZDCoreSVFModule::reset()
{
    for (int32_t i = 0; i < maxStages; ++i)
    {
        leftStages[i].clear();
        rightStages[i].clear();
    }
    return 0;
}

void ZDCoreSVFModule::setParameters(double frequencyHz, double q, double /*gain*/)
{
    const double w = std::min(frequencyHz, maxFrequency) * piOverSampleRate;
    Trapezoidal& left = leftStages[0];
    left.setCoefficients(w, q);
    Trapezoidal& right = rightStages[0];
    right.k = left.k;
    right.g0 = left.g0;
    right.g1 = left.g1;
    right.g2 = left.g2;
}

} // namespace ZarnikCore
