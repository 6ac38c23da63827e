// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace Kit
{

enum CButton : int32_t
{
    kLButton = 1 << 1,
    kMButton = 1 << 2,
    kRButton = 1 << 3,
    kShift = 1 << 4,
    kControl = 1 << 5,
    kAlt = 1 << 6,
    kApple = 1 << 7,
    kDoubleClick = 1 << 8,
    // Held while dragging a knob or slider for finer steps.
    kZoomModifier = kShift,
    // Held while clicking a control to reset it to its default value.
    kDefaultValueModifier = kControl
};

// Mouse buttons and keyboard modifiers of one event.
class CButtonState
{
public:
    constexpr CButtonState(int32_t flags = 0) : state(flags) {}
    constexpr int32_t getButtonState() const { return state & (kLButton | kMButton | kRButton); }
    constexpr int32_t getModifierState() const
    {
        return state & (kShift | kControl | kAlt | kApple);
    }
    constexpr bool isLeftButton() const { return (state & kLButton) != 0; }
    constexpr bool isRightButton() const { return (state & kRButton) != 0; }
    constexpr bool isDoubleClick() const { return (state & kDoubleClick) != 0; }
    constexpr int32_t operator&(int32_t mask) const { return state & mask; }
    constexpr operator int32_t() const { return state; }

private:
    int32_t state;
};

enum CMouseEventResult
{
    kMouseEventNotImplemented = 0,
    kMouseEventHandled,
    kMouseEventNotHandled,
    kMouseDownEventHandledButDontNeedMovedOrUpEvents,
    kMouseMoveEventHandledButDontNeedMoreEvents
};

enum CMouseWheelAxis
{
    kMouseWheelAxisX,
    kMouseWheelAxisY
};

} // namespace Kit
