// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/vst3/sdk/SinglePointValueQueue.h"

namespace Steinberg::Vst
{

// Overwrites both fields, so one queue can be refilled for each new parameter change; the last
// call before the receiver reads wins.
void SinglePointValueQueue::set(ParamID id, ParamValue normalizedValue)
{
    parameterId = id;
    value = normalizedValue;
}

tresult PLUGIN_API SinglePointValueQueue::queryInterface(const TUID iid, void** obj)
{
    // Asking for either FUnknown or IParamValueQueue yields this object seen as IParamValueQueue;
    // any other id clears obj and fails.
    QUERY_INTERFACE(iid, obj, FUnknown::iid, IParamValueQueue)
    QUERY_INTERFACE(iid, obj, IParamValueQueue::iid, IParamValueQueue)
    *obj = nullptr;
    return kNoInterface;
}

tresult PLUGIN_API SinglePointValueQueue::getPoint(int32 index, int32& sampleOffset,
                                                   ParamValue& pointValue)
{
    // Only point 0 exists, always at sample offset 0, matching the fixed point count of one.
    if (index != 0)
        return kResultFalse;
    sampleOffset = 0;
    pointValue = value;
    return kResultTrue;
}

tresult PLUGIN_API SinglePointValueQueue::addPoint(int32 /*sampleOffset*/, ParamValue /*value*/,
                                                   int32& /*index*/)
{
    return kResultFalse; // an input queue: the receiver only reads
}

} // namespace Steinberg::Vst
