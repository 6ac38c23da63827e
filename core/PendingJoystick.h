// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstdint>

class CPlugIn;

// Joystick positions requested on the main thread while the audio thread may be processing.
// Moving the joystick makes the plug-in recompute its mix and run its joystick hook, which is
// audio-side work, so the request waits for the start of the next block.
class PendingJoystick
{
public:
    enum Axis : uint32_t
    {
        kX = 0,
        kY = 1,
    };

    // Main thread.
    void request(Axis axis, float position);
    // The position the plug-in will have once the requests are applied.
    void currentPositions(const CPlugIn& plugIn, float& x, float& y) const;

    // Audio thread, at the start of a block.
    void applyTo(CPlugIn& plugIn);

private:
    struct AxisRequest
    {
        std::atomic<float> position{0.0f};
        std::atomic<uint32_t> requested{0}; // counts requests
        std::atomic<uint32_t> applied{0};   // the request count last handed to the plug-in
    };

    AxisRequest axes[2];
};
