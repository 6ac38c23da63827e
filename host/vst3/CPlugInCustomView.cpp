// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/vst3/CPlugInCustomView.h"

#include "core/CPlugIn.h"
#include "host/vst3/sdk/PluginModule.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace Steinberg;

namespace VST3Binding
{

namespace
{
// Factors hosts may report; anything else is a host fault and is refused rather than building
// a window of no or of enormous size.
constexpr double kSmallestContentScale = 0.5;
constexpr double kLargestContentScale = 4.0;

// Packs up to the first four bytes of the platform type string into an integer in memory order; a
// shorter string leaves the remaining bytes zero and a null one gives 0.
int32_t platformTagOf(FIDString platformType)
{
    int32_t tag = 0;
    if (platformType)
        std::memcpy(&tag, platformType, std::min<size_t>(sizeof tag, std::strlen(platformType)));
    return tag;
}
} // namespace

CPlugInCustomView::CPlugInCustomView(Vst::EditController* editController, const ViewRect& rect)
    : CPluginView(&rect), controller(editController)
{
}

CPlugInCustomView::~CPlugInCustomView()
{
    // Closing here covers a view that is released without a prior removed(); close() does nothing
    // when the editor is already shut.
    close();
}

void CPlugInCustomView::beginEdit(int32_t tag)
{
    controller->beginEdit(static_cast<Vst::ParamID>(tag));
}

void CPlugInCustomView::endEdit(int32_t tag)
{
    controller->endEdit(static_cast<Vst::ParamID>(tag));
}

void CPlugInCustomView::setValueNormalized(int32_t tag, float value)
{
    // The controller already holds the new value by the time performEdit reports the edit to the
    // host.
    const auto id = static_cast<Vst::ParamID>(tag);
    controller->setParamNormalized(id, value);
    controller->performEdit(id, value);
}

bool CPlugInCustomView::resizeHostView(int32_t width, int32_t height)
{
    ViewRect newSize(0, 0, width, height);
    // Refused while no frame is set; true only when the host frame accepts the new size.
    if (!plugFrame)
        return false;
    return plugFrame->resizeView(this, &newSize) == kResultTrue;
}

void* CPlugInCustomView::hostRunLoop() const
{
#if SMTG_OS_LINUX
    if (!plugFrame)
        return nullptr;
    Linux::IRunLoop* runLoop = nullptr;
    if (plugFrame->queryInterface(Linux::IRunLoop::iid, reinterpret_cast<void**>(&runLoop)) !=
            kResultTrue ||
        !runLoop)
        return nullptr;
    // The frame keeps the loop alive as long as the view holds the frame.
    runLoop->release();
    return runLoop;
#else
    return nullptr;
#endif
}

tresult PLUGIN_API CPlugInCustomView::setContentScaleFactor(ScaleFactor factor)
{
    // NaN and infinities fail the finiteness test, and every accepted factor is at least 0.5, so
    // the ratio below never divides by zero.
    if (!std::isfinite(factor) || factor < kSmallestContentScale || factor > kLargestContentScale)
        return kInvalidArgument;
    if (!editorOpen)
    {
        // The size the host asks for before attaching follows the factor at once.
        const double ratio = factor / scaleFactor;
        // For example, a 400 by 300 rect at the starting factor 1.0 becomes 600 by 450 for a
        // factor of 1.5.
        rect = ViewRect(0, 0, static_cast<int32>(std::lround(rect.getWidth() * ratio)),
                        static_cast<int32>(std::lround(rect.getHeight() * ratio)));
    }
    scaleFactor = factor;
    return kResultOk;
}

tresult PLUGIN_API CPlugInCustomView::isPlatformTypeSupported(FIDString type)
{
#if SMTG_OS_LINUX
    const FIDString kNativeType = kPlatformTypeX11EmbedWindowID;
#elif SMTG_OS_WINDOWS
    const FIDString kNativeType = kPlatformTypeHWND;
#endif
    // Only the native window type of the platform the view is built for is accepted; a null type
    // is refused.
    if (type && std::strcmp(type, kNativeType) == 0)
        return kResultTrue;
    return kResultFalse;
}

tresult PLUGIN_API CPlugInCustomView::attached(void* parent, FIDString type)
{
    // The parent is remembered only after the editor opened, so a failed attach leaves the view
    // detached.
    if (!parent || isPlatformTypeSupported(type) != kResultTrue)
        return kResultFalse;
    if (!open(parent, type))
        return kResultFalse;
    systemWindow = parent;
    return kResultOk;
}

tresult PLUGIN_API CPlugInCustomView::removed()
{
    close();
    systemWindow = nullptr;
    return kResultOk;
}

tresult PLUGIN_API CPlugInCustomView::setFrame(IPlugFrame* frame)
{
    plugFrame = frame;
    return kResultTrue;
}

bool CPlugInCustomView::open(void* parent, FIDString platformType)
{
    if (!plugIn || editorOpen)
        return false;
    // Set before the open message and cleared if the plug-in refuses, so it names a window only
    // while an editor is open.
    parentWindow = parent;
    GuiMessage message;
    message.code = kGuiMessageOpenEditor;
    message.editorView = static_cast<IEditorHostView*>(this);
    message.parentWindow = parent;
    message.platformTag = platformTagOf(platformType);
    message.hostKind = 0;
    // The view is both the connector the editor reports its gestures through and the host view it
    // resizes through.
    message.parameterConnector = this;
    message.moduleHandle = PluginModule::libraryHandle();
    if (!plugIn->guiMessage(&message))
    {
        parentWindow = nullptr;
        return false;
    }
    editorOpen = true;
    // Once open, the editor gets every parameter's current value, then the view takes the size the
    // plug-in wrote back into the message.
    pushParameterValues();
    rect = ViewRect(0, 0, message.editorWidth, message.editorHeight);
    return true;
}

void CPlugInCustomView::close()
{
    if (!plugIn || !editorOpen)
        return;
    GuiMessage message;
    message.code = kGuiMessageCloseEditor;
    message.parentWindow = parentWindow;
    message.moduleHandle = PluginModule::libraryHandle();
    plugIn->guiMessage(&message);
    parentWindow = nullptr;
    editorOpen = false;
}

void CPlugInCustomView::pushParameterValues()
{
    const int32 count = controller->getParameterCount();
    // Parameter ids are taken to equal indices from 0; an index with no parameter object is sent
    // as 0.
    for (int32 index = 0; index < count; ++index)
    {
        GuiMessage message;
        message.code = kGuiMessageValueChanged;
        message.parameterIndex = index;
        const Vst::Parameter* parameter =
            controller->getParameterObject(static_cast<Vst::ParamID>(index));
        message.value = parameter ? parameter->getNormalized() : 0.0;
        plugIn->guiMessage(&message);
    }
}

} // namespace VST3Binding
