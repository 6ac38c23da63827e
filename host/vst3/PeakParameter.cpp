// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/vst3/PeakParameter.h"

#include "pluginterfaces/base/fstrdefs.h"
#include "pluginterfaces/base/ustring.h"

#include <cmath>
#include <cstdio>

namespace VST3Binding
{

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{

// Below this level (-80 dB) the meter shows silence.
constexpr ParamValue kSilentLevel = 0.0001;

} // namespace

// Fills the parameter info directly: the meter is continuous (step count 0), its default is 0.5,
// and it starts at a value of 1.0.
PeakParameter::PeakParameter(int32 flags, ParamID id, const TChar* title)
{
    UString(info.title, str16BufferSize(String128)).assign(title);
    info.flags = flags;
    info.id = id;
    info.stepCount = 0;
    info.defaultNormalizedValue = 0.5;
    info.unitId = kRootUnitId;
    valueNormalized = 1.0;
}

void PeakParameter::toString(ParamValue valueNormalized, String128 string) const
{
    UString text(string, str16BufferSize(String128));
    // Above the -80 dB floor, the level is shown as 20·log10 with three decimals. For example, 1.0
    // gives "0.000" and 0.5 gives "-6.021".
    if (valueNormalized > kSilentLevel)
    {
        const float levelDb = 20.0f * std::log10(static_cast<float>(valueNormalized));
        char buffer[32];
        std::snprintf(buffer, sizeof(buffer), "%.3f", static_cast<double>(levelDb));
        text.fromAscii(buffer);
        return;
    }
    // At or below the floor, including 0, the meter shows minus infinity.
    text.assign(STR16("-\u221E"));
}

// Refuses every text, so hosts cannot set a meter by typing.
bool PeakParameter::fromString(const TChar*, ParamValue&) const
{
    return false;
}

} // namespace VST3Binding
