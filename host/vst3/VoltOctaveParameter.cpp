// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/vst3/VoltOctaveParameter.h"

#include "core/ValueMapping.h"

namespace VST3Binding
{

using namespace Steinberg;
using namespace Steinberg::Vst;

VoltOctaveParameter::VoltOctaveParameter(const TChar* title, ParamID tag, const TChar* units,
                                         ParamValue minPlain, ParamValue maxPlain,
                                         ParamValue defaultValuePlain, int32 stepCount, int32 flags,
                                         UnitID unitId)
    : TaperedRangeParameter(title, tag, units, minPlain, maxPlain, stepCount, flags, unitId)
{
    // Called in the body, where this class's toNormalized override is already the one dispatched.
    setDefaultPlain(defaultValuePlain);
}

ParamValue VoltOctaveParameter::toPlain(ParamValue valueNormalized) const
{
    // The bounds are re-read on every call, and all arithmetic passes through float, so the
    // conversion works at float precision even though ParamValue is a double.
    return ValueMapping::voltOctaveToPlain(static_cast<float>(valueNormalized),
                                           static_cast<float>(getMin()),
                                           static_cast<float>(getMax()));
}

ParamValue VoltOctaveParameter::toNormalized(ParamValue plainValue) const
{
    // Inverse of toPlain over the same minimum and maximum. setDefaultPlain and fromString reach
    // the curve through this.
    return ValueMapping::voltOctaveToNormalized(
        static_cast<float>(plainValue), static_cast<float>(getMin()), static_cast<float>(getMax()));
}

} // namespace VST3Binding
