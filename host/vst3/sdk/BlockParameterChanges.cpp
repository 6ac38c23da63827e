// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/vst3/sdk/BlockParameterChanges.h"

namespace Steinberg::Vst
{

// A non-positive capacity gives no queues, so every add fails.
BlockParameterChanges::BlockParameterChanges(int32 capacity)
    : queues(static_cast<size_t>(capacity > 0 ? capacity : 0))
{
}

// Each add takes the next preallocated queue and sets it to one id and value. Once every queue is
// used, it returns false and the change is lost. Two adds for the same id fill two queues.
bool BlockParameterChanges::add(ParamID id, ParamValue normalizedValue)
{
    if (used >= static_cast<int32>(queues.size()))
        return false;
    queues[static_cast<size_t>(used++)].set(id, normalizedValue);
    return true;
}

tresult PLUGIN_API BlockParameterChanges::queryInterface(const TUID iid, void** obj)
{
    QUERY_INTERFACE(iid, obj, FUnknown::iid, IParameterChanges)
    QUERY_INTERFACE(iid, obj, IParameterChanges::iid, IParameterChanges)
    *obj = nullptr;
    return kNoInterface;
}

// Indexes follow add order; past the used count, the result is null.
IParamValueQueue* PLUGIN_API BlockParameterChanges::getParameterData(int32 index)
{
    if (index < 0 || index >= used)
        return nullptr;
    return &queues[static_cast<size_t>(index)];
}

IParamValueQueue* PLUGIN_API BlockParameterChanges::addParameterData(const ParamID& /*id*/,
                                                                     int32& /*index*/)
{
    // Returning null refuses every write through the interface, so changes enter only through add.
    return nullptr; // an input list: the receiver only reads
}

} // namespace Steinberg::Vst
