// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/lv2/BypassCrossfade.h"

#include <algorithm>

void BypassCrossfade::setSampleRate(double sampleRate)
{
    // Gain change per frame: at 48000 Hz the fade spans 480 frames, so step is about 0.00208; the
    // floor of 1 frame keeps step at most 1 for tiny rates.
    step = static_cast<float>(1.0 / std::max(1.0, kFadeSeconds * sampleRate));
}

void BypassCrossfade::setEnabled(bool enabled)
{
    target = enabled ? 1.0f : 0.0f;
}

void BypassCrossfade::settle()
{
    wetGain = target;
}

void BypassCrossfade::blend(std::array<const float*, 2> dry, std::array<float*, 2> wet,
                            uint32_t frames)
{
    for (uint32_t frame = 0; frame < frames; ++frame)
    {
        // The gain moves by one step per frame and is clamped at the target, so it never
        // overshoots and stays put once reached.
        wetGain =
            wetGain < target ? std::min(target, wetGain + step) : std::max(target, wetGain - step);
        for (size_t channel = 0; channel < 2; ++channel)
            wet[channel][frame] =
                dry[channel][frame] + wetGain * (wet[channel][frame] - dry[channel][frame]);
    }
}
