// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/MainThreadWrites.h"

#include <algorithm>
#include <cmath>

void MainThreadWrites::setProcessingActive(bool active)
{
    processingActive.store(active, std::memory_order_release);
}

ControlNotification MainThreadWrites::notification() const
{
    return processingActive.load(std::memory_order_acquire) ? ControlNotification::Deferred
                                                            : ControlNotification::Now;
}

void MainThreadWrites::setNormalizedControl(CPlugIn& plugIn, uint32_t position,
                                            float normalized) const
{
    plugIn.setNormalizedControlValue(position, normalized, notification());
}

void MainThreadWrites::setJoystick(CPlugIn& plugIn, PendingJoystick::Axis axis, float position)
{
    if (notification() == ControlNotification::Deferred)
    {
        // Limited like the plug-in limits it, so that saving before the next block already
        // sees the position the plug-in will take.
        const ControlRecord& record =
            axis == PendingJoystick::kX ? plugIn.joystickX : plugIn.joystickY;
        if (!std::isnan(position))
            pendingJoystick.request(axis,
                                    std::clamp(position, std::min(record.minValue, record.maxValue),
                                               std::max(record.minValue, record.maxValue)));
    }
    else if (axis == PendingJoystick::kX)
        plugIn.setJoystickX(position, true);
    else
        plugIn.setJoystickY(position, true);
}

void MainThreadWrites::currentJoystick(const CPlugIn& plugIn, float& x, float& y) const
{
    pendingJoystick.currentPositions(plugIn, x, y);
}

void MainThreadWrites::applyJoystick(CPlugIn& plugIn)
{
    pendingJoystick.applyTo(plugIn);
}

void MainThreadWrites::applyAll(CPlugIn& plugIn)
{
    // State loads and presets come first: the block's own parameter changes are newer.
    plugIn.applyPendingControlChanges();
    pendingJoystick.applyTo(plugIn);
}
