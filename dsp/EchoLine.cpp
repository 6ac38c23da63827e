// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/EchoLine.h"

#include <cmath>

namespace ZarnikCore
{

void EchoLine::setDelaySamples(double d)
{
    DelayLine::setDelaySamples(d);
    // The window restarts from the current write position, so its turnaround point is recomputed
    // from the new whole delay length.
    startReverseWindow(writeIndex);
}

void EchoLine::clear()
{
    // Resetting armed and the quiet count too means no retrigger or pending end carries over;
    // playback resumes only on a fresh trigger.
    reverse.active = false;
    reverse.armed = false;
    reverse.quietCount = 0;
    DelayLine::clear();
}

double EchoLine::reverseSample() const
{
    if (buffer == nullptr)
        return 0.0;
    const double f = delayFraction();
    // Blends with the next sample, wrapping at the buffer's end: with a delay fraction of 0.25,
    // the read sample weighs 0.75 and the next 0.25, then the fade scales it.
    const int32_t newer = reverse.readIndex + 1 >= size ? 0 : reverse.readIndex + 1;
    return blended(buffer[reverse.readIndex], buffer[newer], 1.0 - f, f) * reverse.fade;
}

} // namespace ZarnikCore
