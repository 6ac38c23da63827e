// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/kit/CControl.h"

#include "editor/kit/CDrawContext.h"
#include "editor/kit/IControlListener.h"

#include <algorithm>
#include <cmath>

namespace Kit
{

CControl::CControl(const CRect& viewSize, IControlListener* controlListener, int32_t controlTag,
                   CBitmap* background)
    : CView(viewSize), listener(controlListener), tag(controlTag)
{
    if (background)
        setBackground(background);
}

void CControl::bounceValue()
{
    // The bounds are the smaller and larger of min and max, so the clamp stays valid (std::clamp
    // needs low <= high) even when minValue is set above maxValue.
    value = std::clamp(value, std::min(minValue, maxValue), std::max(minValue, maxValue));
}

void CControl::setValue(float newValue)
{
    // NaN leaves the old value in place.
    if (std::isnan(newValue))
        return;
    value = newValue;
    bounceValue();
}

float CControl::getValueNormalized() const
{
    const float range = maxValue - minValue;
    // A zero range gives 0 instead of dividing by zero; e.g. range 2..10 with value 4 gives 0.25.
    return range == 0 ? 0.0f : (value - minValue) / range;
}

void CControl::setValueNormalized(float normalized)
{
    if (std::isnan(normalized))
        return;
    // Clamping before mapping puts out-of-range input on the nearer bound.
    setValue(minValue + std::clamp(normalized, 0.0f, 1.0f) * (maxValue - minValue));
}

void CControl::setMin(float minimum)
{
    minValue = minimum;
    bounceValue();
}

void CControl::setMax(float maximum)
{
    maxValue = maximum;
    bounceValue();
}

void CControl::setTag(int32_t newTag)
{
    if (listener)
        listener->controlTagWillChange(this);
    tag = newTag;
    if (listener)
        listener->controlTagDidChange(this);
}

void CControl::valueChanged()
{
    if (listener)
        listener->valueChanged(this);
}

void CControl::beginEdit()
{
    // editDepth counts nested gestures, so only the outermost beginEdit reaches the listener.
    if (editDepth++ == 0 && listener)
        listener->controlBeginEdit(this);
}

void CControl::endEdit()
{
    // An endEdit with no open gesture is ignored, which keeps editDepth from going negative.
    if (editDepth == 0)
        return;
    if (--editDepth == 0 && listener)
        listener->controlEndEdit(this);
}

bool CControl::changeValueNormalized(float normalized)
{
    const float before = value;
    setValueNormalized(std::clamp(normalized, 0.0f, 1.0f));
    // Nothing is invalidated or notified when clamping leaves the value as it was, e.g. dragging a
    // knob already at its maximum further up.
    if (value == before)
        return false;
    invalid();
    valueChanged();
    return true;
}

bool CControl::stepByWheel(float distance, const CButtonState& buttons)
{
    // E.g. a wheel increment of 0.1 with the fine-adjust modifier held gives 0.01 of the
    // normalized range per unit of distance.
    const float step = wheelInc * ((buttons & kZoomModifier) ? 0.1f : 1.0f);
    beginEdit();
    changeValueNormalized(getValueNormalized() + distance * step);
    endEdit();
    return true;
}

void CControl::beginDrag()
{
    beginEdit();
    dragging = true;
}

CMouseEventResult CControl::endDrag()
{
    // A release with no drag started by beginDrag is not handled and leaves the edit depth alone.
    if (!dragging)
        return kMouseEventNotHandled;
    dragging = false;
    endEdit();
    return kMouseEventHandled;
}

bool CControl::checkDefaultValue(const CButtonState& buttons)
{
    if (!buttons.isLeftButton() || buttons.getModifierState() == 0)
        return false;
    if (listener && listener->controlModifierClicked(this, buttons) != 0)
        return true;
    // Only the default-value modifier on its own resets; any extra modifier makes the click fall
    // through.
    if (buttons.getModifierState() != kDefaultValueModifier)
        return false;
    beginEdit();
    setValue(defaultVal);
    invalid();
    valueChanged();
    endEdit();
    return true;
}

} // namespace Kit
