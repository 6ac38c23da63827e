// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CVSTParameterConnector.h"
#include "core/IEditorHostView.h"

#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"
#include "public.sdk/source/common/pluginview.h"
#include "public.sdk/source/vst/vsteditcontroller.h"

class CPlugIn;

namespace VST3Binding
{

// The view a host gets for the plug-in's own editor. It builds nothing itself: attaching it
// opens the plug-in's editor in the host's window through the editor messages (open, then one
// value message per parameter), removing it closes the editor. The editor reports the user's
// gestures back through the connector, and they reach the host as ordinary parameter edits.
class CPlugInCustomView : public CVSTParameterConnector,
                          public IEditorHostView,
                          public Steinberg::CPluginView,
                          public Steinberg::IPlugViewContentScaleSupport
{
public:
    CPlugInCustomView(Steinberg::Vst::EditController* controller, const Steinberg::ViewRect& rect);
    ~CPlugInCustomView() override;

    void setPlugIn(CPlugIn* hostedPlugIn) { plugIn = hostedPlugIn; }

    // CVSTParameterConnector
    void beginEdit(int32_t tag) override;
    void endEdit(int32_t tag) override;
    void setValueNormalized(int32_t tag, float value) override;

    // IEditorHostView
    bool resizeHostView(int32_t width, int32_t height) override;
    void* hostRunLoop() const override;
    double contentScale() const override { return scaleFactor; }

    // IPlugViewContentScaleSupport: an open editor follows a new factor on its next tick,
    // resizing through the host frame as a zoom does; a closed one opens at it.
    Steinberg::tresult PLUGIN_API setContentScaleFactor(ScaleFactor factor) override;

    // IPlugView
    Steinberg::tresult PLUGIN_API isPlatformTypeSupported(Steinberg::FIDString type) override;
    Steinberg::tresult PLUGIN_API attached(void* parent, Steinberg::FIDString type) override;
    Steinberg::tresult PLUGIN_API removed() override;
    // A null frame makes the view forget the one it had: a host that takes its frame away
    // may destroy it, so it is never asked to resize again.
    Steinberg::tresult PLUGIN_API setFrame(Steinberg::IPlugFrame* frame) override;

    OBJ_METHODS(CPlugInCustomView, Steinberg::CPluginView)
    DEFINE_INTERFACES
    DEF_INTERFACE(Steinberg::IPlugViewContentScaleSupport)
    END_DEFINE_INTERFACES(Steinberg::CPluginView)
    REFCOUNT_METHODS(Steinberg::CPluginView)

    bool open(void* parent, Steinberg::FIDString platformType);
    void close();

private:
    void pushParameterValues();

    Steinberg::IPtr<Steinberg::Vst::EditController> controller;
    CPlugIn* plugIn = nullptr;
    void* parentWindow = nullptr;
    bool editorOpen = false;
    double scaleFactor = 1.0;
};

} // namespace VST3Binding
