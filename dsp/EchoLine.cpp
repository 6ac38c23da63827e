// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/EchoLine.h"

#include <cmath>

namespace ZarnikCore
{

void EchoLine::setDelaySamples(double d)
{
    DelayLine::setDelaySamples(d);
    startReverseWindow(writeIndex);
}

void EchoLine::clear()
{
    reverseActive = false;
    reverseArmed = false;
    reverseQuietCount = 0;
    DelayLine::clear();
}

double EchoLine::reverseSample() const
{
    if (buffer == nullptr)
        return 0.0;
    const double f = delayFraction();
    const int32_t newer = reverseReadIndex + 1 >= size ? 0 : reverseReadIndex + 1;
    return ((1.0 - f) * buffer[reverseReadIndex] + f * buffer[newer]) * reverseFade;
}

} // namespace ZarnikCore
