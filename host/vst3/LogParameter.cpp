// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/vst3/LogParameter.h"

#include "core/ValueMapping.h"

namespace VST3Binding
{

using namespace Steinberg;
using namespace Steinberg::Vst;

// The default is set after construction because, inside the base constructor, virtual calls would
// use the base mapping instead of this class's logarithmic toNormalized.
LogParameter::LogParameter(const TChar* title, ParamID tag, const TChar* units, ParamValue minPlain,
                           ParamValue maxPlain, ParamValue defaultValuePlain, int32 stepCount,
                           int32 flags, UnitID unitId)
    : TaperedRangeParameter(title, tag, units, minPlain, maxPlain, stepCount, flags, unitId)
{
    setDefaultPlain(defaultValuePlain);
}

// ValueMapping turns the normalized value into a 0..1 linear position in float, which is then
// scaled across min..max in double.
ParamValue LogParameter::toPlain(ParamValue valueNormalized) const
{
    const float linearPosition =
        ValueMapping::logParameterToLinearPosition(static_cast<float>(valueNormalized));
    return getMin() + (getMax() - getMin()) * linearPosition;
}

// The inverse: the plain value's fraction of the range, in float, is mapped back onto the
// logarithmic normalized scale.
ParamValue LogParameter::toNormalized(ParamValue plainValue) const
{
    const auto linearPosition = static_cast<float>((plainValue - getMin()) / (getMax() - getMin()));
    return ValueMapping::logParameterToNormalized(linearPosition);
}

} // namespace VST3Binding
