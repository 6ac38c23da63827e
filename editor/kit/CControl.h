// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/CView.h"

namespace Kit
{

class IControlListener;

// A view with a value between a minimum and a maximum (0 and 1 unless set), a tag
// naming it to its listener, and edit gestures. Setting the value never notifies;
// user actions call valueChanged(), which tells the listener.
class CControl : public CView
{
public:
    CControl(const CRect& size, IControlListener* listener = nullptr, int32_t tag = -1,
             CBitmap* background = nullptr);

    virtual void setValue(float newValue);
    float getValue() const { return value; }
    virtual void setValueNormalized(float normalized);
    float getValueNormalized() const;
    virtual void setMin(float minimum);
    float getMin() const { return minValue; }
    virtual void setMax(float maximum);
    float getMax() const { return maxValue; }
    void setDefaultValue(float defaultValue) { defaultVal = defaultValue; }
    float getDefaultValue() const { return defaultVal; }
    void setWheelInc(float increment) { wheelInc = increment; }
    float getWheelInc() const { return wheelInc; }

    void setTag(int32_t newTag);
    int32_t getTag() const { return tag; }
    void setListener(IControlListener* newListener) { listener = newListener; }
    IControlListener* getListener() const { return listener; }

    // Tells the listener that the user changed the value.
    virtual void valueChanged();
    virtual void beginEdit();
    virtual void endEdit();
    bool isEditing() const { return editDepth > 0; }

    // A click with modifiers goes first to the listener, which may take it; then a
    // click with the default-value modifier resets the value and notifies. True when
    // the click was used up either way.
    bool checkDefaultValue(const CButtonState& buttons);

protected:
    void bounceValue();
    // A user action set a new normalized value (limited to 0..1): when it differs,
    // invalidate and notify. True when the value changed.
    bool changeValueNormalized(float normalized);
    // One wheel step changes the value by the wheel increment (a tenth of it with the
    // fine-adjust modifier), inside an edit gesture.
    bool stepByWheel(float distance, const CButtonState& buttons);
    // A mouse drag is one edit gesture: it begins on the press and ends on the release.
    void beginDrag();
    CMouseEventResult endDrag();
    bool isDragging() const { return dragging; }

    float value = 0;
    float minValue = 0;
    float maxValue = 1;

private:
    IControlListener* listener;
    int32_t tag;
    float defaultVal = 0.5f;
    float wheelInc = 0.1f;
    int32_t editDepth = 0;
    bool dragging = false;
};

} // namespace Kit
