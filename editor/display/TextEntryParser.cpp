// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/display/TextEntryParser.h"

#include "core/ControlCatalogue.h"
#include "core/ControlRecord.h"
#include "editor/display/ControlValueMapping.h"
#include "editor/kit/CTextEdit.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

namespace
{
// Caps the decimals asked of "%.*f"; a range-limited value printed with at most 32 decimals fits
// the 512-byte buffer below.
constexpr uint32_t kMaxPrecision = 32;

// The number at the start of text after blanks and an optional "+" sign, as from_chars reads it
// (locale-free). Out-of-range numbers become infinite, or 0 when they are too small.
template <typename Number> Number leadingNumber(std::string_view text)
{
    // Empty text, or text made only of blanks, reads as 0.
    const size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos)
        return 0;
    text.remove_prefix(start);
    // from_chars rejects a leading "+", so one is dropped; "+-5" keeps its "+", fails to parse and
    // reads as 0.
    if (text.starts_with('+') && !text.substr(1).starts_with('-'))
        text.remove_prefix(1);
    Number value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Text that is not a number reads as 0; after an out-of-range result the value is unusable, so
    // the sign and exponent decide below.
    if (error != std::errc::result_out_of_range)
        return error == std::errc() ? value : 0;
    const bool negative = text.starts_with('-');
    if constexpr (std::is_floating_point_v<Number>)
    {
        const std::string_view mantissaAndExponent(text.data(),
                                                   static_cast<size_t>(end - text.data()));
        // A negative exponent means too small: "1e-999" gives 0, while "1e999" gives infinity and
        // "-1e999" minus infinity.
        const size_t exponent = mantissaAndExponent.find_first_of("eE");
        if (exponent != std::string_view::npos &&
            mantissaAndExponent.substr(exponent + 1).starts_with('-'))
            return 0;
        return negative ? -std::numeric_limits<Number>::infinity()
                        : std::numeric_limits<Number>::infinity();
    }
    // Integers beyond long long, such as twenty nines, give its maximum, or its lowest when
    // negative.
    return negative ? std::numeric_limits<Number>::lowest() : std::numeric_limits<Number>::max();
}

double limited(double value, const ControlRecord& record)
{
    // std::clamp lets NaN through, so NaN (from "nan") becomes 0 first; infinities clamp to the
    // range's ends.
    if (std::isnan(value))
        value = 0;
    return std::clamp(value, double{record.minValue}, double{record.maxValue});
}

float safeNormalized(float value)
{
    return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
}

float linearPosition(const ControlRecord& record, double plain)
{
    // A range of zero or less puts every value at 0; for a range of 0..3 the plain value 2 gives
    // 0.667.
    const double span = double{record.maxValue} - record.minValue;
    return safeNormalized(span > 0 ? static_cast<float>((plain - record.minValue) / span) : 0.0f);
}

float parseNumber(Kit::CTextEdit& control, const ControlRecord& record)
{
    const std::string& text = control.getText();
    char shown[512] = {};
    double plain = 0;
    if (record.dataType == kControlDataInt)
    {
        // The integer read stops at a point, so "7.9" reads as 7 and shows as "7".
        plain = limited(static_cast<double>(leadingNumber<long long>(text)), record);
        std::snprintf(shown, sizeof shown, "%d", static_cast<int>(plain));
    }
    else
    {
        plain = limited(leadingNumber<double>(text), record);
        const int precision = static_cast<int>(std::min(record.displayPrecision, kMaxPrecision));
        std::snprintf(shown, sizeof shown, "%.*f", precision, plain);
    }
    // The entry is rewritten with the value actually used, so a typed "1e999" shows the range's
    // maximum.
    control.setText(shown);
    // The normalized value goes through the control's taper, then safeNormalized keeps it finite
    // and within 0..1.
    const float normalized =
        safeNormalized(ControlValueMapping::normalizedValue(record, static_cast<float>(plain)));
    control.setValueNormalized(normalized);
    return normalized;
}

float parseChoice(Kit::CTextEdit& control, const ControlRecord& record)
{
    const std::string typed = control.getText();
    const std::vector<std::string> items = ControlCatalogue::itemsOf(record.enumList);
    std::string listText;
    for (const std::string& item : items)
        listText += item + ",";
    const std::string firstChoice = items.empty() ? std::string() : items.front();
    // The items are joined with a trailing comma; text found nowhere in that list falls back to
    // the first choice at the position of plain 0.
    if (typed.empty() || listText.find(typed) == std::string::npos)
    {
        const float value = linearPosition(record, 0);
        control.setValueNormalized(value);
        control.setText(firstChoice);
        return value;
    }
    const auto match = std::find(items.begin(), items.end(), typed);
    // Text inside the list but not a whole item, such as part of a name, gives 0 and shows the
    // first choice.
    if (match == items.end())
    {
        control.setValueNormalized(0);
        control.setText(firstChoice);
        return 0;
    }
    // An exact name maps its index linearly over the range: the third item (index 2) of a 0..3
    // range gives 2/3.
    const float value = linearPosition(record, static_cast<double>(match - items.begin()));
    control.setValueNormalized(value);
    return value;
}
} // namespace

float TextEntryParser::parseTextEntry(Kit::CTextEdit* control, const ControlRecord* record)
{
    // -1 marks a missing control or record; every other path returns a value within 0..1.
    if (!control || !record)
        return -1;
    switch (record->dataType)
    {
    case kControlDataInt:
    case kControlDataFloat:
    case kControlDataDouble:
        return parseNumber(*control, *record);
    case kControlDataEnum:
        return parseChoice(*control, *record);
    // Other data types leave the text as typed and give 0.
    default:
        return 0;
    }
}
