// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

// The blend between the processed and the dry signal that follows an on/off switch (Power, a
// host's bypass): switching fades over a few milliseconds instead of jumping, so it never
// clicks. Real-time safe: no allocation, no locks.
class BypassCrossfade
{
public:
    static constexpr double kFadeSeconds = 0.01;

    void setSampleRate(double sampleRate);
    // True: towards the processed signal; false: towards the dry one.
    void setProcessing(bool processing);
    // Ends any fade at the target, for processing that starts afresh or a loaded setting.
    void settle();

    // Nothing to blend: the processed signal alone, or the dry signal alone.
    bool isFullyProcessed() const { return processedGain == 1.0 && target == 1.0; }
    bool isFullyDry() const { return processedGain == 0.0 && target == 0.0; }

    // out[c][i] becomes the blend of dry[c][i] and processed[c][i] at the gain of frame i; the
    // gain moves towards the target frame by frame. out[1] may be null (one output channel).
    template <typename In, typename Out>
    void blend(std::array<const In*, 2> dry, std::array<const In*, 2> processed,
               std::array<Out*, 2> out, uint32_t frames)
    {
        for (uint32_t frame = 0; frame < frames; ++frame)
        {
            advanceGain();
            for (size_t channel = 0; channel < 2; ++channel)
                if (out[channel])
                    out[channel][frame] = static_cast<Out>(
                        dry[channel][frame] +
                        processedGain * (processed[channel][frame] - dry[channel][frame]));
        }
    }

private:
    void advanceGain()
    {
        processedGain = processedGain < target ? std::min(target, processedGain + step)
                                               : std::max(target, processedGain - step);
    }

    double target = 1.0;
    double processedGain = 1.0;
    double step = 1.0;
};
