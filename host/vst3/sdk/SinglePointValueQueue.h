// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pluginterfaces/vst/ivstparameterchanges.h"

namespace Steinberg::Vst
{

// A parameter queue carrying one value at the start of the block, for hosts that set a
// parameter without a sample position (VST2 hosts, offline renders). Owned by its change
// list, never by the receiver.
class SinglePointValueQueue final : public IParamValueQueue
{
public:
    void set(ParamID id, ParamValue normalizedValue);

    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) SMTG_OVERRIDE;
    uint32 PLUGIN_API addRef() SMTG_OVERRIDE { return 1; }
    uint32 PLUGIN_API release() SMTG_OVERRIDE { return 1; }

    ParamID PLUGIN_API getParameterId() SMTG_OVERRIDE { return parameterId; }
    int32 PLUGIN_API getPointCount() SMTG_OVERRIDE { return 1; }
    tresult PLUGIN_API getPoint(int32 index, int32& sampleOffset, ParamValue& value) SMTG_OVERRIDE;
    tresult PLUGIN_API addPoint(int32 sampleOffset, ParamValue value, int32& index) SMTG_OVERRIDE;

private:
    ParamID parameterId = 0;
    ParamValue value = 0.0;
};

} // namespace Steinberg::Vst
