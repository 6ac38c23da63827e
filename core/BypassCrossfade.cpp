// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/BypassCrossfade.h"

void BypassCrossfade::setSampleRate(double sampleRate)
{
    // At 48000 Hz the step is 1/480, a 480-frame fade; the max caps zero rates at one frame.
    step = 1.0 / std::max(1.0, kFadeSeconds * sampleRate);
}

void BypassCrossfade::setProcessing(bool processing)
{
    target = processing ? 1.0 : 0.0;
}

void BypassCrossfade::settle()
{
    processedGain = target;
}
