// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/render/RenderHostContext.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

// FUnknown and IHostApplication both answer with the IHostApplication base and IComponentHandler
// with its own; only an id none of them matches reaches the null and kNoInterface.
tresult PLUGIN_API RenderHostContext::queryInterface(const TUID iid, void** obj)
{
    QUERY_INTERFACE(iid, obj, FUnknown::iid, IHostApplication)
    QUERY_INTERFACE(iid, obj, IHostApplication::iid, IHostApplication)
    QUERY_INTERFACE(iid, obj, IComponentHandler::iid, IComponentHandler)
    *obj = nullptr;
    return kNoInterface;
}

tresult PLUGIN_API RenderHostContext::getName(String128 name)
{
    static constexpr char kName[] = "murmex-render";
    // Each byte, the terminator included, is widened to char16; the name must fit the 128 units of
    // String128.
    for (size_t i = 0; i < sizeof(kName); ++i)
        name[i] = static_cast<char16>(kName[i]);
    return kResultOk;
}

tresult PLUGIN_API RenderHostContext::createInstance(TUID, TUID, void** obj)
{
    *obj = nullptr;
    return kNotImplemented;
}
