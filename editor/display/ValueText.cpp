// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/display/ValueText.h"

#include "core/ControlCatalogue.h"
#include "core/ControlRecord.h"
#include "core/DelayControlIds.h"
#include "editor/display/ControlValueMapping.h"
#include "editor/views/ZDGUIKnob.h"
#include "editor/views/ZDGUISlider.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
constexpr size_t kMaxValueTextLength = 24;

std::string format(const char* pattern, auto value, const char* suffix)
{
    // snprintf cuts the text to 24 characters, the buffer's size less its terminator.
    char text[kMaxValueTextLength + 1] = {};
    std::snprintf(text, sizeof text, pattern, value, suffix);
    return text;
}

bool isFloating(uint32_t dataType)
{
    return dataType == kControlDataFloat || dataType == kControlDataDouble;
}

// An int that a printed value can hold; a value beyond an int's range cannot come from a
// control's range, but must not be undefined either.
int32_t truncated(float value)
{
    // ±2e9 lies inside int32's range, so the cast stays defined for any finite input.
    return static_cast<int32_t>(std::clamp(value, -2.0e9f, 2.0e9f));
}

std::string knobText(const ZDGUIKnob& knob, const ControlRecord& record, float plain)
{
    const char* suffix = knob.getUnitsSuffix();
    if (isFloating(record.dataType))
        return format(record.controlId == kModRateId ? "%.2f%s" : "%.1f%s", double{plain}, suffix);
    if (record.dataType != kControlDataInt)
        return format("%d%s", truncated(plain), suffix);
    // Positive values round with halves going down: 2.5 gives 2 and 2.6 gives 3; negative values
    // truncate toward zero, so -2.7 gives -2.
    const int32_t rounded = truncated(plain > 0 ? std::ceil(plain - 0.5f) : plain);
    // A non-empty note label replaces the number and its unit suffix.
    if (std::string note = ControlCatalogue::noteLabel(record.controlId, rounded); !note.empty())
        return note;
    return format("%d%s", rounded, suffix);
}

std::string sliderText(const ZDGUISlider& slider, const ControlRecord& record, float plain)
{
    if (isFloating(record.dataType))
        return format("%.1f%s", double{plain}, slider.getUnitsSuffix());
    return format("%d%s", truncated(plain), slider.getUnitsSuffix());
}

// The filters' and the sleep threshold's ends switch them off.
bool showsOff(uint32_t controlId, float plain)
{
    return (controlId == kLowCutId && plain <= 10) || (controlId == kHighCutId && plain >= 20000) ||
           (controlId == kSleepId && plain <= -120);
}
} // namespace

std::optional<ValueText> ValueText::of(const Kit::CControl& control, const ControlRecord& record)
{
    const float normalized = control.getValueNormalized();
    // A non-finite control value reads as 0, and a non-finite plain value falls back to the
    // range's minimum, so no NaN reaches the formatting.
    float plain =
        ControlValueMapping::plainValue(record, std::isfinite(normalized) ? normalized : 0);
    if (!std::isfinite(plain))
        plain = record.minValue;
    ValueText text;
    // Only knobs and sliders carry a units suffix and a caption here; the knob cast is tried
    // first.
    if (const auto* knob = dynamic_cast<const ZDGUIKnob*>(&control))
    {
        text.value = knobText(*knob, record, plain);
        text.caption = knob->getDisplayName();
    }
    else if (const auto* slider = dynamic_cast<const ZDGUISlider*>(&control))
    {
        text.value = sliderText(*slider, record, plain);
        text.caption = slider->getDisplayName();
    }
    else
    {
        return std::nullopt;
    }
    // "Off" replaces the formatted text at those ends, for example a high cut at 20000.
    if (showsOff(record.controlId, plain))
        text.value = "Off";
    return text;
}
