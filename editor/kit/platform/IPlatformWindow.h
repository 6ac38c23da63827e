// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace Kit::Platform
{

// What a frame needs from the window system. The window calls the frame's
// platformOn... entry points with events in frame coordinates and paints through
// CFrame::paintDirtyRegion.
class IPlatformWindow
{
public:
    virtual ~IPlatformWindow() = default;
    // The frame's dirty region grew: repaint soon, without blocking.
    virtual void invalidated() = 0;
    // Paint the dirty region now (the frame's idle processing).
    virtual void paintNow() = 0;
    virtual void resize(int32_t width, int32_t height) = 0;
    // A view needs the keys (a text field, an open menu): take the keyboard.
    virtual void activate() = 0;
    // No view needs them any more: give the keyboard back to whoever had it.
    virtual void deactivate() = 0;
};

} // namespace Kit::Platform
