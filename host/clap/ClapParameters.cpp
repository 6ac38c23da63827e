// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/clap/ClapParameters.h"

#include "core/CPlugIn.h"
#include "core/ControlCatalogue.h"
#include "core/ForEachControl.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace ClapBinding
{

namespace
{

// Meters and controls whose data type is kControlDataNone or above are not shown to the host as
// parameters.
bool isUserControl(const ControlRecord& control)
{
    return control.controlType != kControlTypeMeter && control.dataType < kControlDataNone;
}

bool isWholeNumber(const ControlRecord& control)
{
    return control.dataType == kControlDataInt || control.dataType == kControlDataEnum;
}

// Only spaces are stripped, from both ends: "  12 " gives "12", and a text of nothing but spaces
// gives an empty view.
std::string_view trimmed(std::string_view text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The copy is cut to capacity minus one and always terminated: capacity 4 and "Hello" give "Hel".
// A capacity of 0 writes nothing.
void copyText(const std::string& source, char* text, uint32_t capacity)
{
    if (capacity == 0)
        return;
    const size_t length = std::min<size_t>(source.size(), capacity - 1);
    std::memcpy(text, source.data(), length);
    text[length] = '\0';
}

// snprintf cuts names longer than the CLAP name buffer and still terminates them.
void copyName(char (&destination)[CLAP_NAME_SIZE], const char* source)
{
    std::snprintf(destination, sizeof destination, "%s", source);
}

// The number with the control's precision and its units, as a host's parameter view shows it.
std::string numberText(const ControlRecord& control, double value)
{
    // Whole-number controls always show no decimals; the others use their own display precision.
    const int precision =
        control.dataType == kControlDataInt ? 0 : static_cast<int>(control.displayPrecision);
    char number[64];
    std::snprintf(number, sizeof number, "%.*f", precision, value);
    std::string text = number;
    // With precision 2, a value of 3.14159 and units "ms", the text is "3.14 ms".
    if (control.units[0] != '\0')
        text += std::string(" ") + control.units;
    return text;
}

} // namespace

// Republishing starts over, so calling publish again never leaves stale or duplicate entries.
void ClapParameters::publish(const CPlugIn& plugIn)
{
    entries.clear();
    positionById.clear();
    forEachControl(plugIn,
                   [&](uint32_t position, const ControlRecord& control)
                   {
                       if (!isUserControl(control))
                           return;
                       entries.push_back({control.controlId, position,
                                          static_cast<double>(plugIn.getControlValue(position))});
                       // The id table grows to the highest id seen, with -1 in every gap, so
                       // positionOf needs only a bounds check and one read.
                       if (positionById.size() <= control.controlId)
                           positionById.resize(control.controlId + 1, -1);
                       positionById[control.controlId] = static_cast<int32_t>(position);
                   });
    // The bypass always comes last, with a default of 0; its position field is never used.
    entries.push_back({kBypassParamId, 0, 0.0});
}

bool ClapParameters::info(const CPlugIn& plugIn, uint32_t index, clap_param_info_t& info) const
{
    if (index >= entries.size())
        return false;
    const Entry& entry = entries[index];
    info = {};
    info.id = entry.id;
    info.default_value = entry.defaultValue;
    // The bypass is a stepped switch from 0 to 1, marked as the host's bypass.
    if (entry.id == kBypassParamId)
    {
        info.flags = CLAP_PARAM_IS_AUTOMATABLE | CLAP_PARAM_IS_STEPPED | CLAP_PARAM_IS_BYPASS;
        copyName(info.name, "Bypass");
        info.max_value = 1.0;
        return true;
    }
    // Entries other than the bypass come from controls that publish found in the array, so the
    // pointer here is the one publish read.
    const ControlRecord& control = *plugIn.controlArray[entry.position];
    info.flags = CLAP_PARAM_IS_AUTOMATABLE;
    if (isWholeNumber(control))
        info.flags |= CLAP_PARAM_IS_STEPPED;
    if (control.dataType == kControlDataEnum)
        info.flags |= CLAP_PARAM_IS_ENUM;
    copyName(info.name, control.name);
    info.min_value = control.minValue;
    info.max_value = control.maxValue;
    return true;
}

// The bypass id gets none here unless some control carries that same id.
std::optional<uint32_t> ClapParameters::positionOf(clap_id id) const
{
    if (id >= positionById.size() || positionById[id] < 0)
        return std::nullopt;
    return static_cast<uint32_t>(positionById[id]);
}

clap_id ClapParameters::idOf(const CPlugIn& plugIn, uint32_t position) const
{
    return plugIn.controlArray[position]->controlId;
}

// Whole-number and list controls round to the nearest whole number: 2.6 becomes 3.
float ClapParameters::storablePlain(const CPlugIn& plugIn, uint32_t position, double plain)
{
    const ControlRecord& control = *plugIn.controlArray[position];
    return static_cast<float>(isWholeNumber(control) ? std::round(plain) : plain);
}

bool ClapParameters::valueToText(const CPlugIn& plugIn, uint32_t position, double value, char* text,
                                 uint32_t capacity)
{
    if (!text || !std::isfinite(value))
        return false;
    const ControlRecord& control = *plugIn.controlArray[position];
    const double stored = storablePlain(plugIn, position, value);
    // A list control shows the item at the rounded value, clamped into the list's range.
    if (control.dataType == kControlDataEnum)
    {
        const std::vector<std::string> items = ControlCatalogue::itemsOf(control.enumList);
        const auto index = static_cast<size_t>(std::clamp(stored, 0.0, items.size() - 1.0));
        if (items.empty())
            return false;
        copyText(items[index], text, capacity);
        return true;
    }
    if (control.dataType == kControlDataInt)
    {
        // A whole-number control first offers the plug-in's own label for the value clamped into
        // its range; without a label it falls through to the number.
        const auto whole =
            static_cast<int32_t>(std::clamp<double>(stored, control.minValue, control.maxValue));
        if (const char* label = plugIn.valueLabel(control.controlId, whole))
        {
            copyText(label, text, capacity);
            return true;
        }
    }
    // The number text uses the value as given, not the rounded one.
    copyText(numberText(control, value), text, capacity);
    return true;
}

std::optional<double> ClapParameters::textToValue(const CPlugIn& plugIn, uint32_t position,
                                                  const char* text)
{
    if (!text)
        return std::nullopt;
    const ControlRecord& control = *plugIn.controlArray[position];
    // A typed text is matched in three steps: list item names, then labels of whole numbers, then
    // a plain number.
    const std::string_view wanted = trimmed(text);
    if (control.dataType == kControlDataEnum)
    {
        const std::vector<std::string> items = ControlCatalogue::itemsOf(control.enumList);
        for (size_t index = 0; index < items.size(); ++index)
        {
            // Item names must match exactly after trimming; the item's index is its value.
            if (items[index] == wanted)
                return static_cast<double>(index);
        }
    }
    if (control.dataType == kControlDataInt)
    {
        // Every whole number inside the range is tried: a range of 0.5 to 4.7 tries 1 to 4.
        for (auto value = static_cast<int32_t>(std::ceil(control.minValue));
             value <= static_cast<int32_t>(std::floor(control.maxValue)); ++value)
        {
            const char* label = plugIn.valueLabel(control.controlId, value);
            if (label && wanted == label)
                return static_cast<double>(value);
        }
    }
    const std::string copy(wanted);
    char* end = nullptr;
    // strtod reads the leading number and leaves what follows, so "250 ms" gives 250; when it
    // reads nothing, end stays at the start and the text is refused.
    const double number = std::strtod(copy.c_str(), &end);
    if (end == copy.c_str() || !std::isfinite(number))
        return std::nullopt;
    // Numbers outside the range are clamped into it, not refused.
    return std::clamp<double>(number, control.minValue, control.maxValue);
}

} // namespace ClapBinding
