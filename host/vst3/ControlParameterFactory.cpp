// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/vst3/ControlParameterFactory.h"

#include "core/ControlCatalogue.h"
#include "core/ControlRecord.h"
#include "host/vst3/LabelledRangeParameter.h"
#include "host/vst3/LogParameter.h"
#include "host/vst3/PeakParameter.h"
#include "host/vst3/VoltOctaveParameter.h"

#include "pluginterfaces/base/ustring.h"

#include <array>
#include <string_view>

namespace VST3Binding
{

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{

// Only control types listed here become host parameters; meters are handled before this table is
// consulted.
constexpr std::array<uint32_t, 4> kPublishedControlTypes{100, 102, 104, 106};

bool isPublished(uint32_t controlType)
{
    for (const uint32_t type : kPublishedControlTypes)
    {
        if (type == controlType)
            return true;
    }
    return false;
}

Parameter* createListParameter(const ControlRecord& control, ParamID id, float currentIndex)
{
    // An automatable list parameter in the root unit, whose entries come from the catalogue for
    // the control's list, in that order.
    auto* parameter =
        new StringListParameter(UString128(control.name), id, nullptr,
                                ParameterInfo::kCanAutomate | ParameterInfo::kIsList, kRootUnitId);
    for (const std::string& entry : ControlCatalogue::itemsOf(control.enumList))
        parameter->appendString(UString128(entry.c_str()));
    // Like the range parameters, start from the control's current value, so that a switch that
    // is on does not show "OFF" to the host.
    parameter->getInfo().defaultNormalizedValue = parameter->toNormalized(currentIndex);
    parameter->setNormalized(parameter->getInfo().defaultNormalizedValue);
    return parameter;
}

template <typename RangeClass>
Parameter* createRange(const ControlRecord& control, ParamID id, float currentPlain)
{
    // A step count of 0 makes the range continuous; the current value doubles as the default, so a
    // host reset returns to the value the control had when published.
    return new RangeClass(UString128(control.name), id, UString128(control.units), control.minValue,
                          control.maxValue, currentPlain, 0, ParameterInfo::kCanAutomate,
                          kRootUnitId);
}

Parameter* createRangeParameter(const ControlRecord& control, ParamID id, float currentPlain,
                                std::vector<std::string> valueLabels)
{
    Parameter* parameter = nullptr;
    // Whole-valued controls with labels come first, then a log scale, then volt-per-octave, and a
    // linear range takes the rest, so a control flagged both log and volt-per-octave gets the log
    // curve.
    if (control.dataType == kControlDataInt && !valueLabels.empty())
        parameter = new LabelledRangeParameter(
            UString128(control.name), id, UString128(control.units), control.minValue,
            control.maxValue, currentPlain, ParameterInfo::kCanAutomate, kRootUnitId,
            std::move(valueLabels));
    else if (control.logScale)
        parameter = createRange<LogParameter>(control, id, currentPlain);
    else if (control.voltOctaveScale)
        parameter = createRange<VoltOctaveParameter>(control, id, currentPlain);
    else
        parameter = createRange<RangeParameter>(control, id, currentPlain);
    // Whole-valued controls show no decimals; others show their display precision.
    parameter->setPrecision(
        control.dataType == kControlDataInt ? 0 : static_cast<int32>(control.displayPrecision));
    return parameter;
}

} // namespace

Parameter* createControlParameter(const ControlRecord& control, ParamID id, float currentPlain,
                                  std::vector<std::string> valueLabels)
{
    // Meters are read-only, so the host cannot write them, and are built before the published-type
    // check.
    if (control.controlType == kControlTypeMeter)
    {
        auto* meter = new PeakParameter(ParameterInfo::kIsReadOnly, id, UString128(control.name));
        meter->setNormalized(0.0);
        return meter;
    }
    if (!isPublished(control.controlType))
        return nullptr;
    // Enumerations become lists even if labels were passed; labels are used only by whole-valued
    // ranges.
    if (control.dataType == kControlDataEnum)
        return createListParameter(control, id, currentPlain);
    return createRangeParameter(control, id, currentPlain, std::move(valueLabels));
}

} // namespace VST3Binding
