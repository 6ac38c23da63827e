// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "host/vst3/TaperedRangeParameter.h"

namespace VST3Binding
{

// A control with a logarithmic host curve: 40 dB of normalized value across the range, so the
// lower part of the range gets little of the normalized travel.
class LogParameter : public TaperedRangeParameter
{
public:
    LogParameter(const Steinberg::Vst::TChar* title, Steinberg::Vst::ParamID tag,
                 const Steinberg::Vst::TChar* units, Steinberg::Vst::ParamValue minPlain,
                 Steinberg::Vst::ParamValue maxPlain, Steinberg::Vst::ParamValue defaultValuePlain,
                 Steinberg::int32 stepCount, Steinberg::int32 flags, Steinberg::Vst::UnitID unitId);

    Steinberg::Vst::ParamValue toPlain(Steinberg::Vst::ParamValue valueNormalized) const override;
    Steinberg::Vst::ParamValue toNormalized(Steinberg::Vst::ParamValue plainValue) const override;

    OBJ_METHODS(LogParameter, TaperedRangeParameter)
};

} // namespace VST3Binding
