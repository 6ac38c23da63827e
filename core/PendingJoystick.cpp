// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/PendingJoystick.h"

#include "core/CPlugIn.h"

void PendingJoystick::request(Axis axis, float position)
{
    // The position is stored before the release increment. A reader whose acquire load sees the
    // new count therefore also sees this position or a later one.
    AxisRequest& request = axes[axis];
    request.position.store(position, std::memory_order_relaxed);
    request.requested.fetch_add(1, std::memory_order_release);
}

void PendingJoystick::currentPositions(const CPlugIn& plugIn, float& x, float& y) const
{
    plugIn.getJoystick(&x, &y);
    float* positions[2] = {&x, &y};
    for (uint32_t axis = kX; axis <= kY; ++axis)
    {
        const AxisRequest& request = axes[axis];
        // Counts that differ mean a request is still waiting, so its position overrides what the
        // plug-in reports.
        if (request.requested.load(std::memory_order_acquire) !=
            request.applied.load(std::memory_order_acquire))
            *positions[axis] = request.position.load(std::memory_order_relaxed);
    }
}

void PendingJoystick::applyTo(CPlugIn& plugIn)
{
    for (uint32_t axis = kX; axis <= kY; ++axis)
    {
        AxisRequest& request = axes[axis];
        // A request that lands after this load leaves requested ahead of applied, so it is applied
        // at the next block. The counts are compared only for inequality, so wrapping does not
        // matter.
        const uint32_t requested = request.requested.load(std::memory_order_acquire);
        if (requested == request.applied.load(std::memory_order_relaxed))
            continue;
        const float position = request.position.load(std::memory_order_relaxed);
        if (axis == kX)
            plugIn.setJoystickX(position, true);
        else
            plugIn.setJoystickY(position, true);
        request.applied.store(requested, std::memory_order_release);
    }
}
