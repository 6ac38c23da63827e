// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "public.sdk/source/vst/vstparameters.h"

namespace VST3Binding
{

// A range parameter whose normalized value follows a curve over the range. Its texts are plain
// numbers printed with the parameter's precision and read back as plain values through the
// derived class's curve.
class TaperedRangeParameter : public Steinberg::Vst::RangeParameter
{
public:
    TaperedRangeParameter(const Steinberg::Vst::TChar* title, Steinberg::Vst::ParamID tag,
                          const Steinberg::Vst::TChar* units, Steinberg::Vst::ParamValue minPlain,
                          Steinberg::Vst::ParamValue maxPlain, Steinberg::int32 stepCount,
                          Steinberg::int32 flags, Steinberg::Vst::UnitID unitId);

    void toString(Steinberg::Vst::ParamValue valueNormalized,
                  Steinberg::Vst::String128 string) const override;
    bool fromString(const Steinberg::Vst::TChar* string,
                    Steinberg::Vst::ParamValue& valueNormalized) const override;

    OBJ_METHODS(TaperedRangeParameter, RangeParameter)

protected:
    // The base constructor cannot reach the derived curve yet, so each derived constructor sets
    // the default and current normalized values through this.
    void setDefaultPlain(Steinberg::Vst::ParamValue defaultValuePlain);
};

} // namespace VST3Binding
