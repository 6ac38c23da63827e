// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

// The blend between the processed and the dry signal that follows the host's enabled port:
// switching fades over a few milliseconds instead of jumping, so bypassing never clicks.
class BypassCrossfade
{
public:
    static constexpr double kFadeSeconds = 0.01;

    void setSampleRate(double sampleRate);
    void setEnabled(bool enabled);
    // Ends any fade at the target, for a plug-in that starts processing afresh.
    void settle();

    // Nothing to blend: the processed signal alone.
    bool isFullyEnabled() const { return wetGain == 1.0f && target == 1.0f; }

    // wet[c][i] becomes the blend of dry[c][i] and wet[c][i] at the gain of frame i; the gain
    // moves towards the target frame by frame.
    void blend(std::array<const float*, 2> dry, std::array<float*, 2> wet, uint32_t frames);

private:
    float target = 1.0f;
    float wetGain = 1.0f;
    float step = 1.0f;
};
