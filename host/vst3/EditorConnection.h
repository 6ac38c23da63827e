// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/vsttypes.h"

class MainThreadWrites;

namespace VST3Binding
{

class Processor;

// The controller side that the plug-in's editor talks to. Every value set on the controller,
// by the host or by the editor, is echoed to the editor (GUI message 13); choosing a factory
// preset recalls it into the plug-in and the parameters; controls linked to others follow them.
// Main thread only.
class EditorConnection
{
public:
    EditorConnection(Processor& component, MainThreadWrites& mainThreadWrites);

    // The component's IEditController::createView: for "editor", the plug-in's own editor in a
    // CPlugInCustomView of the size the plug-in answers; null without one.
    Steinberg::IPlugView* createView(Steinberg::FIDString name);

    // The component's IEditController::setParamNormalized.
    Steinberg::tresult setParamNormalized(Steinberg::Vst::ParamID id,
                                          Steinberg::Vst::ParamValue value);

    // Tells the plug-in's editor that parameter `id` now holds `value`.
    void echoValue(Steinberg::int32 id, double value) const;

    // Sets, announces to the host and echoes every control that the plug-in links to the
    // current values of the controller's parameters.
    void updateLinkedControls();

private:
    void recallFactoryPreset();
    void setAndEcho(Steinberg::Vst::ParamID id, double normalized);

    Processor& component;
    MainThreadWrites& mainThreadWrites;
};

} // namespace VST3Binding
