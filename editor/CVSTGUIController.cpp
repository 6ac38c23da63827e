// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/CVSTGUIController.h"

#include "core/CPlugIn.h"
#include "core/CVSTParameterConnector.h"
#include "core/ValueMapping.h"
#include "editor/kit/CControl.h"
#include "editor/kit/CFrame.h"

#include <cmath>
#include <cstring>

// The interval given here is replaced by kTimerIntervalMs when open starts the timer.
CVSTGUIController::CVSTGUIController() : timer(Kit::makeOwned<Kit::CVSTGUITimer>(this, 100, false))
{
}

CVSTGUIController::~CVSTGUIController()
{
    // Stops the timer before destruction so it cannot notify a destroyed object.
    timer->stop();
}

bool CVSTGUIController::open(CPlugIn* hostPlugIn, GuiMessage& message)
{
    // On failure nothing is stored and the timer is not started.
    if (!message.parentWindow || !hostPlugIn)
        return false;
    plugIn = hostPlugIn;
    connector = message.parameterConnector;
    timer->setFireTime(kTimerIntervalMs);
    timer->start();
    return true;
}

void CVSTGUIController::close()
{
    // The timer is stopped first so no idle runs during teardown. Gestures are ended while the
    // connector is still set. frame is nulled before close() so that isOpen reads false during it.
    timer->stop();
    endOpenGestures();
    if (frame)
    {
        Kit::CFrame* closing = frame;
        frame = nullptr;
        closing->close();
    }
}

void CVSTGUIController::onTimer()
{
    if (frame)
        frame->idle();
}

void CVSTGUIController::updateGUIControlFromPlain(int32_t index, double plain)
{
    // Converts the plain value to normalized with the taper applied, and names no source control.
    updateGUIControl(index, normalizeControlValue(index, static_cast<float>(plain), true), nullptr);
}

void CVSTGUIController::controlBeginEdit(Kit::CControl* control)
{
    // Unknown ids map to -1 and are ignored. A multiset lets one index be opened twice, and each
    // endEdit then matches one begin.
    const int32_t index = indexOfControlId(control->getTag());
    if (!connector || index < 0)
        return;
    openGestures.insert(index);
    connector->beginEdit(index);
}

void CVSTGUIController::controlEndEdit(Kit::CControl* control)
{
    const int32_t index = indexOfControlId(control->getTag());
    // endEdit reaches the host only for a gesture this controller began, and it removes just one
    // instance.
    const auto open = openGestures.find(index);
    if (!connector || open == openGestures.end())
        return;
    openGestures.erase(open);
    connector->endEdit(index);
}

void CVSTGUIController::endOpenGestures()
{
    // Every entry still open, duplicates included, gets its endEdit. The set is emptied even when
    // there is no connector.
    if (connector)
    {
        for (const int32_t index : openGestures)
            connector->endEdit(index);
    }
    openGestures.clear();
}

Kit::CMessageResult CVSTGUIController::notify(Kit::CBaseObject* sender, const char* message)
{
    // Only this controller's own timer message is handled here; anything else goes to the base
    // class.
    if (sender == timer.get() && std::strcmp(message, Kit::CVSTGUITimer::kMsgTimer) == 0)
    {
        if (frame)
            onTimer();
        return Kit::kMessageNotified;
    }
    return Kit::CBaseObject::notify(sender, message);
}

int32_t CVSTGUIController::indexOfControlId(int32_t controlId) const
{
    if (!plugIn || controlId < 0)
        return -1;
    const ControlRecord* record = plugIn->findControlById(controlId);
    return record ? record->uiIndex : -1;
}

int32_t CVSTGUIController::controlIdOfIndex(int32_t index) const
{
    const ControlRecord* record = recordAt(index);
    return record ? static_cast<int32_t>(record->controlId) : -1;
}

ControlRecord* CVSTGUIController::recordAt(int32_t index) const
{
    // The bounds check comes before at(), so an out-of-range index returns nullptr instead of
    // throwing.
    if (!plugIn || index < 0 || static_cast<size_t>(index) >= plugIn->controlList.size())
        return nullptr;
    return plugIn->controlList.at(static_cast<size_t>(index));
}

float CVSTGUIController::normalizeControlValue(int32_t index, float plain, bool taper) const
{
    const ControlRecord* record = recordAt(index);
    // With no record the result is 0.
    return record ? ValueMapping::normalizeControlValue(*record, plain, taper) : 0.0f;
}

float CVSTGUIController::forwardNormalizedValue(int32_t index, float normalized,
                                                Kit::CControl* /*control*/)
{
    const ControlRecord* record = recordAt(index);
    if (!record)
        return normalized;
    if (connector)
        connector->setValueNormalized(index, normalized);
    float plain = ValueMapping::controlPlainValue(*record, normalized, true);
    // Enum values round to the nearest whole number, with exact halves going down. For example,
    // 2.6 gives ceil(2.1) = 3, while 2.5 gives ceil(2.0) = 2.
    if (record->dataType == kControlDataEnum)
        plain = std::ceil(plain - 0.5f);
    return plain;
}

void CVSTGUIController::applyControlChange(int32_t index, float plain, Kit::CControl* control)
{
    if (!plugIn)
        return;
    ControlUpdateList updates;
    const int32_t controlId = controlIdOfIndex(index);
    // The plug-in fills updates with the linked controls and their plain values. A false return,
    // or an unknown id, changes nothing.
    if (controlId < 0 ||
        !plugIn->linkedControlUpdates(static_cast<uint32_t>(controlId), plain, &updates, false))
        return;
    for (ControlUpdate& update : updates.entries)
    {
        // Each linked control is sent to the host as a normalized value and redrawn in the editor
        // from its plain value.
        update.applied = true;
        const int32_t linked = indexOfControlId(static_cast<int32_t>(update.controlId));
        forwardNormalizedValue(linked, normalizeControlValue(linked, update.value, true), control);
        updateGUIControlFromPlain(linked, update.value);
    }
    // The list is handed back to the plug-in once all entries have been applied.
    plugIn->freeControlUpdateList(&updates);
}
