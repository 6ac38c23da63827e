// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pluginterfaces/gui/iplugview.h"

#include <functional>

namespace Steinberg
{

// The frame an editor view is attached to by a host that speaks another plug-in interface (a
// VST2 host): resize requests are passed on to a callback. Owned by the wrapper that attaches
// the view: reference counts do not govern it.
class ResizingPlugFrame : public IPlugFrame
{
public:
    // Asks the host window for the new size; true when the host resized it.
    using ResizeRequest = std::function<bool(int32 width, int32 height)>;

    explicit ResizingPlugFrame(ResizeRequest resize);
    virtual ~ResizingPlugFrame() = default;

    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) SMTG_OVERRIDE;
    uint32 PLUGIN_API addRef() SMTG_OVERRIDE { return 1; }
    uint32 PLUGIN_API release() SMTG_OVERRIDE { return 1; }

    tresult PLUGIN_API resizeView(IPlugView* view, ViewRect* newSize) SMTG_OVERRIDE;

private:
    ResizeRequest resizeRequest;
};

} // namespace Steinberg
