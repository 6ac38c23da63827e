// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/vst3/LabelledRangeParameter.h"

#include "host/vst3/ParameterText.h"

#include "pluginterfaces/base/ustring.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace VST3Binding
{

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{

// Strips only spaces, and only at the ends: "  1/8 " becomes "1/8". Empty or all-space text
// becomes an empty view.
std::string_view trimmed(std::string_view text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

LabelledRangeParameter::LabelledRangeParameter(const TChar* title, ParamID tag, const TChar* units,
                                               ParamValue minPlain, ParamValue maxPlain,
                                               ParamValue defaultValuePlain, int32 flags,
                                               UnitID unitId, std::vector<std::string> labels)
    : RangeParameter(title, tag, units, minPlain, maxPlain, defaultValuePlain, 0, flags, unitId),
      labels(std::move(labels))
{
}

// Stays in single precision, like the plug-in's mapping, so that the label names the value the
// plug-in actually takes.
long long LabelledRangeParameter::labelIndexOf(ParamValue valueNormalized) const
{
    // The plug-in maps the normalized value in single precision and rounds to the nearest
    // whole value; the label must name the value it takes.
    const auto minValue = static_cast<float>(getMin());
    const float plain =
        (static_cast<float>(getMax()) - minValue) * static_cast<float>(valueNormalized) + minValue;
    // Rounds half up, then counts from the minimum. With min -2 and max 2, 0.5 gives a plain value
    // of 0 and index 2. With min 0 and max 4, 0.6 gives 2.4, which rounds to index 2.
    return static_cast<long long>(std::floor(plain + 0.5)) - static_cast<long long>(minValue);
}

void LabelledRangeParameter::toString(ParamValue valueNormalized, String128 string) const
{
    const long long index = labelIndexOf(valueNormalized);
    // Falls back to the plain number when the index lies outside the labels or when its label is
    // empty.
    if (index >= 0 && static_cast<size_t>(index) < labels.size() &&
        !labels[static_cast<size_t>(index)].empty())
        assignAscii(string, labels[static_cast<size_t>(index)].c_str());
    else
        RangeParameter::toString(valueNormalized, string);
}

bool LabelledRangeParameter::fromString(const TChar* string, ParamValue& valueNormalized) const
{
    if (!string)
        return false;
    char text[128];
    // Converts at most 128 characters of the host text to ASCII before comparing.
    UString(const_cast<TChar*>(string), 128).toAscii(text, sizeof(text));
    const std::string_view wanted = trimmed(text);
    // The comparison is exact and case-sensitive, and the first match wins. Empty labels never
    // match, and label k selects the value min + k.
    for (size_t index = 0; index < labels.size(); ++index)
    {
        if (!labels[index].empty() && labels[index] == wanted)
        {
            valueNormalized = toNormalized(getMin() + static_cast<double>(index));
            return true;
        }
    }
    // Without a matching label, the leading number is read and clamped into the range. For
    // example, 99 with max 4 gives the normalized value of 4.
    double plain = 0.0;
    if (!scanPlainValue(string, plain))
        return false;
    valueNormalized = toNormalized(std::clamp(plain, getMin(), getMax()));
    return true;
}

} // namespace VST3Binding
