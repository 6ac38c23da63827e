// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/vst3/TaperedRangeParameter.h"

#include "host/vst3/ParameterText.h"

namespace VST3Binding
{

using namespace Steinberg;
using namespace Steinberg::Vst;

// The base gets minPlain as its default. The derived constructor sets the real default through
// setDefaultPlain.
TaperedRangeParameter::TaperedRangeParameter(const TChar* title, ParamID tag, const TChar* units,
                                             ParamValue minPlain, ParamValue maxPlain,
                                             int32 stepCount, int32 flags, UnitID unitId)
    : RangeParameter(title, tag, units, minPlain, maxPlain, minPlain, stepCount, flags, unitId)
{
}

void TaperedRangeParameter::setDefaultPlain(ParamValue defaultValuePlain)
{
    // The reported default and the current value take the same normalized number from the virtual
    // toNormalized.
    info.defaultNormalizedValue = valueNormalized = toNormalized(defaultValuePlain);
}

void TaperedRangeParameter::toString(ParamValue valueNormalized, String128 string) const
{
    // Text goes through toPlain, so it shows the curve's plain value rather than the normalized
    // one.
    printPlainValue(toPlain(valueNormalized), precision, string);
}

bool TaperedRangeParameter::fromString(const TChar* string, ParamValue& valueNormalized) const
{
    double plain = 0.0;
    // Unreadable text leaves valueNormalized untouched and returns false.
    if (!scanPlainValue(string, plain))
        return false;
    valueNormalized = toNormalized(plain);
    return true;
}

} // namespace VST3Binding
