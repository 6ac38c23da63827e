// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CPlugIn.h"
#include "core/PendingJoystick.h"

#include <atomic>

// Writes made into the plug-in outside the audio thread: host parameter sets, editor edits,
// preset recalls and state loads. The value is the plug-in's at once, whether or not an audio
// block ever follows, so saving, a rebuilt editor and a new editor all read it. While the audio
// thread may be processing, the reconfiguration that follows a value, and any joystick move,
// reaches the engine through lock-free flags at the start of the next block; while it is not,
// it runs at once. Every plug-in format's adapter drives the plug-in through one of these.
class MainThreadWrites
{
public:
    // Between the host's activation and deactivation the audio thread may be processing.
    void setProcessingActive(bool active);

    // How a value written outside the audio thread reaches the engine right now.
    ControlNotification notification() const;

    // A control set from its normalized (linear) position.
    void setNormalizedControl(CPlugIn& plugIn, uint32_t position, float normalized) const;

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
