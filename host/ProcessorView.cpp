// SPDX-License-Identifier: GPL-3.0-or-later
// The component's editor view: the plug-in's own editor hosted in a CPlugInCustomView.
#include "host/CPlugInCustomView.h"
#include "host/Processor.h"

#include <cstring>

using namespace Steinberg;

namespace VST3Binding
{

IPlugView* PLUGIN_API Processor::createView(FIDString name)
{
    if (!plugIn || !name || std::strcmp(name, Vst::ViewType::kEditor) != 0 ||
        !plugIn->hasCustomEditor)
        return nullptr;
    GuiMessage sizeQuery;
    sizeQuery.code = kGuiMessageQuerySize;
    sizeQuery.hasCustomView = false;
    plugIn->guiMessage(&sizeQuery);
    if (!sizeQuery.hasCustomView)
        return nullptr;
    const ViewRect rect(sizeQuery.left, sizeQuery.top, sizeQuery.right, sizeQuery.bottom);
    auto* view = new CPlugInCustomView(this, rect);
    view->setPlugIn(plugIn.get());
    return view;
}

} // namespace VST3Binding
