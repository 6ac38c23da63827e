// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "host/vst3/sdk/SinglePointValueQueue.h"

#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <vector>

namespace Steinberg::Vst
{

// The parameter changes of one block, at most one per parameter. Storage is reserved once
// for a fixed number of parameters so that filling the list on the audio thread allocates
// nothing.
class BlockParameterChanges : public IParameterChanges
{
public:
    explicit BlockParameterChanges(int32 capacity);

    void clear() { used = 0; }
    // False when the list is full.
    bool add(ParamID id, ParamValue normalizedValue);

    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) SMTG_OVERRIDE;
    uint32 PLUGIN_API addRef() SMTG_OVERRIDE { return 1; }
    uint32 PLUGIN_API release() SMTG_OVERRIDE { return 1; }

    int32 PLUGIN_API getParameterCount() SMTG_OVERRIDE { return used; }
    IParamValueQueue* PLUGIN_API getParameterData(int32 index) SMTG_OVERRIDE;
    IParamValueQueue* PLUGIN_API addParameterData(const ParamID& id, int32& index) SMTG_OVERRIDE;

private:
    std::vector<SinglePointValueQueue> queues;
    int32 used = 0;
};

} // namespace Steinberg::Vst
