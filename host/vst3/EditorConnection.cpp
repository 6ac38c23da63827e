// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/vst3/EditorConnection.h"

#include "core/FactoryPresetRecall.h"
#include "core/LinkedControls.h"
#include "core/MainThreadWrites.h"
#include "core/ValueMapping.h"
#include "host/vst3/CPlugInCustomView.h"
#include "host/vst3/FixedParameters.h"
#include "host/vst3/Processor.h"

#include <cmath>
#include <cstring>

namespace VST3Binding
{

using namespace Steinberg;
using namespace Steinberg::Vst;

// Both references are kept, so the component and the pending writes must outlive this object.
EditorConnection::EditorConnection(Processor& component, MainThreadWrites& mainThreadWrites)
    : component(component), mainThreadWrites(mainThreadWrites)
{
}

IPlugView* EditorConnection::createView(FIDString name)
{
    CPlugIn* plugIn = component.getPlugIn();
    // Only the editor view type is served, and only for a plug-in that says it has its own editor.
    if (!plugIn || !name || std::strcmp(name, ViewType::kEditor) != 0 || !plugIn->hasCustomEditor)
        return nullptr;
    GuiMessage sizeQuery;
    sizeQuery.code = kGuiMessageQuerySize;
    // Cleared first, so a plug-in that ignores the query counts as having no view.
    sizeQuery.hasCustomView = false;
    plugIn->guiMessage(&sizeQuery);
    if (!sizeQuery.hasCustomView)
        return nullptr;
    // The view's first size is the rectangle the plug-in reported; the component serves as the
    // view's controller.
    const ViewRect rect(sizeQuery.left, sizeQuery.top, sizeQuery.right, sizeQuery.bottom);
    auto* view = new CPlugInCustomView(&component, rect);
    view->setPlugIn(plugIn);
    return view;
}

tresult EditorConnection::setParamNormalized(ParamID id, ParamValue value)
{
    // A NaN would be stored as it is and later pick a preset slot out of thin air.
    if (std::isnan(value))
        return kResultFalse;
    // The base setter stores the value without re-entering this override; the editor is told the
    // value whatever the result.
    const tresult result = component.EditController::setParamNormalized(id, value);
    echoValue(static_cast<int32>(id), value);
    // A preset is recalled only when the preset selector itself was stored successfully.
    if (result == kResultOk && id == kFactoryPresetsId)
        recallFactoryPreset();
    return result;
}

void EditorConnection::echoValue(int32 id, double value) const
{
    CPlugIn* plugIn = component.getPlugIn();
    if (!plugIn)
        return;
    GuiMessage message;
    message.code = kGuiMessageValueChanged;
    message.parameterIndex = id;
    message.value = value;
    plugIn->guiMessage(&message);
}

void EditorConnection::setAndEcho(ParamID id, double normalized)
{
    // The base setter is used, so a value set here never triggers another preset recall.
    component.EditController::setParamNormalized(id, normalized);
    echoValue(static_cast<int32>(id), normalized);
}

void EditorConnection::recallFactoryPreset()
{
    CPlugIn* plugIn = component.getPlugIn();
    const Parameter* presets = component.getParameterObject(kFactoryPresetsId);
    if (!plugIn || !presets)
        return;
    const std::optional<size_t> slot =
        FactoryPresetRecall::slotOf(presets->toPlain(presets->getNormalized()));
    if (!slot)
        return;

    // Each control the preset sets is normalized, stored and echoed to the editor in turn.
    FactoryPresetRecall::recallControls(
        *plugIn, *slot, mainThreadWrites.notification(),
        [this](uint32_t position, const ControlRecord& control, float presetValue)
        { setAndEcho(position, ValueMapping::normalizeControlValue(control, presetValue, true)); });

    const JoystickPosition joystick = FactoryPresetRecall::joystickPosition(*plugIn, *slot);
    // Each joystick axis is queued for the audio side and stored for the host mapped from -1…1 to
    // 0…1, so 0 becomes 0.5.
    mainThreadWrites.setJoystick(*plugIn, PendingJoystick::kX, joystick.x);
    setAndEcho(kJoystickXId, 0.5 * joystick.x + 0.5);
    mainThreadWrites.setJoystick(*plugIn, PendingJoystick::kY, joystick.y);
    setAndEcho(kJoystickYId, 0.5 * joystick.y + 0.5);

    if (IComponentHandler* handler = component.getComponentHandler())
        handler->restartComponent(kParamValuesChanged);
    updateLinkedControls();
}

void EditorConnection::updateLinkedControls()
{
    CPlugIn* plugIn = component.getPlugIn();
    if (!plugIn)
        return;
    // Linked controls read plain values from the controller and write back through the component's
    // own setter, then report each write to the host as an edit.
    LinkedControls::propagate(
        *plugIn,
        [this](uint32_t position) {
            return component.normalizedParamToPlain(position,
                                                    component.getParamNormalized(position));
        },
        [this](uint32_t position, float plainValue)
        {
            const double normalized = component.plainParamToNormalized(position, plainValue);
            component.setParamNormalized(position, normalized);
            if (IComponentHandler* handler = component.getComponentHandler())
                handler->performEdit(position, normalized);
        });
}

} // namespace VST3Binding
