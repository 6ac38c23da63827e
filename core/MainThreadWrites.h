// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CPlugIn.h"
#include "core/PendingJoystick.h"

#include <atomic>

// Writes that the host's main thread makes into the plug-in (state loads, preset recalls)
// while the audio thread may be processing. Values are stored at once; the reconfiguration
// that follows them, and any joystick move, waits for the audio thread's next block.
class MainThreadWrites
{
public:
    // Between setActive(true) and setActive(false) the audio thread may be inside process().
    void setProcessingActive(bool active);

    // How a value written on the main thread reaches the engine right now.
    ControlNotification notification() const;

    void setJoystick(CPlugIn& plugIn, PendingJoystick::Axis axis, float position);
    // The joystick position the plug-in has once the waiting moves are applied.
    void currentJoystick(const CPlugIn& plugIn, float& x, float& y) const;

    // Joystick moves still waiting; called while the audio thread is not processing.
    void applyJoystick(CPlugIn& plugIn);
    // Audio thread, at the start of a block: everything the main thread left waiting.
    void applyAll(CPlugIn& plugIn);

private:
    std::atomic<bool> processingActive{false};
    PendingJoystick pendingJoystick;
};
