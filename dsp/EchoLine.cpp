// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/EchoLine.h"

#include <cmath>

namespace ZarnikCore
{

namespace
{
constexpr int32_t fadeOutSamples = 100;
constexpr double fadeOutFactor = 0.9;
} // namespace

void EchoLine::setDelaySamples(double d)
{
    DelayLine::setDelaySamples(d);
    startReverseWindow();
}

void EchoLine::clear()
{
    reverseActive = false;
    reverseArmed = false;
    reverseQuietCount = 0;
    DelayLine::clear();
}

void EchoLine::startReverseWindow()
{
    reverseReadIndex = writeIndex;
    reverseStopIndex = wrappedBehind(writeIndex, static_cast<int32_t>(std::floor(delaySamples)));
    reverseFade = 0.0;
}

void EchoLine::updateReverse()
{
    if (reverseTriggerLevel * 0.5 > inputLevel)
        reverseArmed = true;
    if (reverseQuietLevel > echoEnvelope)
    {
        ++reverseQuietCount;
        if (reverseQuietCount > static_cast<int32_t>(std::floor(delaySamples)))
            reverseActive = false;
    }
    else
        reverseQuietCount = 0;
    const bool mayStart = !reverseActive || (reverseRetrigger && reverseArmed);
    if (mayStart && inputLevel > reverseTriggerLevel)
    {
        reverseArmed = false;
        reverseActive = true;
        reverseQuietCount = 0;
        startReverseWindow();
    }
}

void EchoLine::advanceReverse()
{
    if (!reverseActive)
        return;
    if (reverseReadIndex >= reverseStopIndex)
    {
        if (reverseReadIndex - reverseStopIndex < fadeOutSamples)
            reverseFade *= fadeOutFactor;
        if (reverseReadIndex == reverseStopIndex)
        {
            startReverseWindow();
            return;
        }
    }
    reverseReadIndex = reverseReadIndex == 0 ? size - 1 : reverseReadIndex - 1;
    if (reverseFade < 1.0)
        reverseFade = std::fmin(reverseFade + reverseFadeStep, 1.0);
}

double EchoLine::reverseSample() const
{
    if (buffer == nullptr)
        return 0.0;
    const double f = delaySamples - std::floor(delaySamples);
    const int32_t newer = reverseReadIndex + 1 >= size ? 0 : reverseReadIndex + 1;
    return ((1.0 - f) * buffer[reverseReadIndex] + f * buffer[newer]) * reverseFade;
}

double EchoLine::processEcho(double input, double altInput, bool useAlt)
{
    const double normal = step(input, altInput, useAlt);
    updateReverse();
    advanceReverse();
    if (reverseAmount > 0.0 && delaySamples >= 1.0 && reverseActive)
        return reverseSample() * reverseAmount + (1.0 - reverseAmount) * normal;
    return normal;
}

} // namespace ZarnikCore
