// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/vst3/sdk/ResizingPlugFrame.h"

namespace Steinberg
{

ResizingPlugFrame::ResizingPlugFrame(ResizeRequest resize) : resizeRequest(std::move(resize)) {}

tresult PLUGIN_API ResizingPlugFrame::queryInterface(const TUID iid, void** obj)
{
    // FUnknown is answered with IPlugFrame; derived frames fall back to this after their own ids.
    QUERY_INTERFACE(iid, obj, FUnknown::iid, IPlugFrame)
    QUERY_INTERFACE(iid, obj, IPlugFrame::iid, IPlugFrame)
    *obj = nullptr;
    return kNoInterface;
}

tresult PLUGIN_API ResizingPlugFrame::resizeView(IPlugView* view, ViewRect* newSize)
{
    // With no callback, resizing cannot be done and the request is refused as invalid.
    if (!view || !newSize || !resizeRequest)
        return kInvalidArgument;
    // The view is resized only after the host window accepted. On refusal kResultFalse returns and
    // the view is untouched.
    if (!resizeRequest(newSize->getWidth(), newSize->getHeight()))
        return kResultFalse;
    return view->onSize(newSize);
}

} // namespace Steinberg
