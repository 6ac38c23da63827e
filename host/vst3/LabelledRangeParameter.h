// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "public.sdk/source/vst/vstparameters.h"

#include <string>
#include <vector>

namespace VST3Binding
{

// A range of whole values that the host shows by name (note values such as "1/8."), while the
// value, its steps and its normalization stay those of the plain range: labels[k] names the
// value min + k. Text entry takes a label or the number.
class LabelledRangeParameter : public Steinberg::Vst::RangeParameter
{
public:
    LabelledRangeParameter(const Steinberg::Vst::TChar* title, Steinberg::Vst::ParamID tag,
                           const Steinberg::Vst::TChar* units, Steinberg::Vst::ParamValue minPlain,
                           Steinberg::Vst::ParamValue maxPlain,
                           Steinberg::Vst::ParamValue defaultValuePlain, Steinberg::int32 flags,
                           Steinberg::Vst::UnitID unitId, std::vector<std::string> labels);

    void toString(Steinberg::Vst::ParamValue valueNormalized,
                  Steinberg::Vst::String128 string) const override;
    bool fromString(const Steinberg::Vst::TChar* string,
                    Steinberg::Vst::ParamValue& valueNormalized) const override;

    OBJ_METHODS(LabelledRangeParameter, RangeParameter)

private:
    // The whole value the plug-in takes for a normalized value, counted from the minimum.
    long long labelIndexOf(Steinberg::Vst::ParamValue valueNormalized) const;

    std::vector<std::string> labels;
};

} // namespace VST3Binding
