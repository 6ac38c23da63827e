// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "public.sdk/source/vst/vstparameters.h"

namespace VST3Binding
{

// A read-only meter: the normalized value is a linear level, shown in decibels.
class PeakParameter : public Steinberg::Vst::Parameter
{
public:
    PeakParameter(Steinberg::int32 flags, Steinberg::Vst::ParamID id,
                  const Steinberg::Vst::TChar* title);

    void toString(Steinberg::Vst::ParamValue valueNormalized,
                  Steinberg::Vst::String128 string) const override;
    // Meters are never typed in.
    bool fromString(const Steinberg::Vst::TChar* string,
                    Steinberg::Vst::ParamValue& valueNormalized) const override;

    OBJ_METHODS(PeakParameter, Parameter)
};

} // namespace VST3Binding
