// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "host/vst3/TaperedRangeParameter.h"

namespace VST3Binding
{

// A frequency-like control whose normalized value moves by equal musical intervals: the
// normalized value is the octaves above the minimum over the octaves of the whole range.
class VoltOctaveParameter : public TaperedRangeParameter
{
public:
    VoltOctaveParameter(const Steinberg::Vst::TChar* title, Steinberg::Vst::ParamID tag,
                        const Steinberg::Vst::TChar* units, Steinberg::Vst::ParamValue minPlain,
                        Steinberg::Vst::ParamValue maxPlain,
                        Steinberg::Vst::ParamValue defaultValuePlain, Steinberg::int32 stepCount,
                        Steinberg::int32 flags, Steinberg::Vst::UnitID unitId);

    Steinberg::Vst::ParamValue toPlain(Steinberg::Vst::ParamValue valueNormalized) const override;
    Steinberg::Vst::ParamValue toNormalized(Steinberg::Vst::ParamValue plainValue) const override;

    OBJ_METHODS(VoltOctaveParameter, TaperedRangeParameter)
};

} // namespace VST3Binding
