// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/common/ControlSettings.h"

#include "tools/common/NameSuggester.h"
#include "tools/common/TextNumber.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace
{
bool equalIgnoringCase(std::string_view a, std::string_view b)
{
    // The four-iterator form of equal also requires equal lengths, so "On" does not match "Once".
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y)
                      {
                          return std::tolower(static_cast<unsigned char>(x)) ==
                                 std::tolower(static_cast<unsigned char>(y));
                      });
}

std::string_view trimmed(std::string_view text)
{
    // Only spaces and tabs are stripped; an all-blank text becomes an empty view.
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string quoted(std::string_view text)
{
    return "\"" + std::string(text) + "\"";
}

std::string joinItems(const std::vector<std::string>& items)
{
    std::string text;
    for (size_t i = 0; i < items.size(); ++i)
        text += (i == 0 ? "" : i + 1 == items.size() ? " or " : ", ") + items[i];
    return text;
}

std::string rangeText(const ControlDescription& control)
{
    // Both ends go through formatNumber, so a range of 0 to 2000 with units "ms" reads "from 0 to
    // 2000 ms".
    std::string text = "from " + ControlSettings::formatNumber(control.minValue) + " to " +
                       ControlSettings::formatNumber(control.maxValue);
    if (!control.units.empty())
        text += " " + control.units;
    return text;
}
} // namespace

ControlSettings::ControlSettings(std::vector<ControlDescription> controls)
    : controlList(std::move(controls))
{
}

std::string ControlSettings::formatNumber(double value)
{
    char text[32];
    // %.6g keeps six significant digits and drops trailing zeros: 0.12 prints "0.12", 10000000
    // prints "1e+07"; 32 characters hold any such output.
    std::snprintf(text, sizeof(text), "%.6g", value);
    return text;
}

const ControlDescription* ControlSettings::findByName(std::string_view name) const
{
    // A linear, case-sensitive scan; with duplicate names the first control wins.
    for (const auto& control : controlList)
        if (control.name == name)
            return &control;
    return nullptr;
}

bool ControlSettings::resolveAll(std::span<const std::string> settings,
                                 std::vector<ControlValue>& values, std::string& error) const
{
    // Stops at the first setting that fails; values resolved before it stay appended to values.
    for (const auto& setting : settings)
    {
        ControlValue value;
        if (!resolve(setting, value, error))
            return false;
        values.push_back(value);
    }
    return true;
}

bool ControlSettings::resolve(std::string_view setting, ControlValue& value,
                              std::string& error) const
{
    // The first '=' splits the text, so a name cannot contain '=' but a value can.
    const auto equals = setting.find('=');
    if (equals == std::string_view::npos)
    {
        error = "expected NAME=VALUE, not " + quoted(setting);
        return false;
    }
    // "Delay Left = 375" is read as "Delay Left=375".
    const std::string_view name = trimmed(setting.substr(0, equals));
    // The value text is passed on untrimmed; the number readers trim it themselves.
    const std::string_view text = setting.substr(equals + 1);
    const ControlDescription* control = findByName(name);
    if (control == nullptr)
    {
        error = unknownNameMessage(name);
        return false;
    }
    // The position is written before the value is checked, so on failure value is left partly
    // filled.
    value.position = control->position;
    return control->kind == ControlValueKind::enumeration
               ? resolveItem(*control, text, value.plainValue, error)
               : resolveNumber(*control, text, value.plainValue, error);
}

std::string ControlSettings::unknownNameMessage(std::string_view name) const
{
    std::vector<std::string> names;
    for (const auto& control : controlList)
        names.push_back(control.name);
    // Only names within NameSuggester's useful distance come back, at most three by its default.
    const auto suggestions = NameSuggester::closest(name, names);
    std::string message = "unknown control " + quoted(name);
    if (suggestions.empty())
        return message + " (--list-params shows them all)";
    message += "; did you mean ";
    // Joins the suggestions the way joinItems joins items, but each one quoted.
    for (size_t i = 0; i < suggestions.size(); ++i)
        message += (i == 0                        ? ""
                    : i + 1 == suggestions.size() ? " or "
                                                  : ", ") +
                   quoted(suggestions[i]);
    return message + "?";
}

bool ControlSettings::resolveItem(const ControlDescription& control, std::string_view text,
                                  double& plainValue, std::string& error)
{
    // Item text is tried first, ignoring case, and the item's index becomes the plain value.
    for (size_t i = 0; i < control.items.size(); ++i)
        if (equalIgnoringCase(control.items[i], text))
        {
            plainValue = static_cast<double>(i);
            return true;
        }
    // Then a bare index: with three items "2" gives 2.0, while "3" or "-1" falls through to the
    // error.
    long long index = 0;
    if (TextNumber::parseInteger(text, index) && index >= 0 &&
        index < static_cast<long long>(control.items.size()))
    {
        plainValue = static_cast<double>(index);
        return true;
    }
    error = quoted(control.name) + " takes " + joinItems(control.items) + " (or 0 to " +
            std::to_string(control.items.size() - 1) + "), not " + quoted(text);
    return false;
}

bool ControlSettings::resolveNumber(const ControlDescription& control, std::string_view text,
                                    double& plainValue, std::string& error)
{
    // Labels match exactly and case-sensitively; label i stands for minValue + i, so with minValue
    // 1 the third label gives 3.
    const auto label = std::find(control.valueLabels.begin(), control.valueLabels.end(), text);
    if (label != control.valueLabels.end())
    {
        plainValue = control.minValue + static_cast<double>(label - control.valueLabels.begin());
        return true;
    }
    double number = 0.0;
    if (!TextNumber::parseDouble(text, number))
    {
        error = quoted(control.name) + " needs a number " + rangeText(control) +
                (control.valueLabels.empty()
                     ? ""
                     : " or a note value such as " + quoted(control.valueLabels.front())) +
                ", not " + quoted(text);
        return false;
    }
    // Integers are rounded before the range check, half away from zero, so 4.6 on a 0 to 4 control
    // becomes 5 and is refused.
    if (control.kind == ControlValueKind::integer)
        number = std::round(number);
    // Ranges are stored in single precision; allow for the rounding of their ends.
    const double slack = 1e-6 * (control.maxValue - control.minValue);
    if (number < control.minValue - slack || number > control.maxValue + slack)
    {
        error = quoted(control.name) + " must lie " + rangeText(control) + ", not " +
                formatNumber(number);
        return false;
    }
    // The clamp pulls any value that passed only through the slack back onto the range ends.
    plainValue = std::clamp(number, control.minValue, control.maxValue);
    return true;
}
