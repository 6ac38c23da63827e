// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/common/TextNumber.h"

#include <charconv>
#include <cmath>

namespace
{
std::string_view trimmed(std::string_view text)
{
    // Only spaces and tabs count as blanks; an all-blank text becomes empty and is refused below.
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}
} // namespace

bool TextNumber::parseDouble(std::string_view text, double& value)
{
    text = trimmed(text);
    // from_chars rejects a leading '+', which people do type.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double parsed = 0.0;
    // from_chars ignores the locale, so the decimal point is always '.'; "inf" and "nan" are read
    // but then refused by the finiteness test.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // The end test refuses trailing text such as "12ms"; a value beyond double's range comes back
    // as an error code.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

bool TextNumber::parseInteger(std::string_view text, long long& value)
{
    text = trimmed(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    long long parsed = 0;
    // Base 10 only; a value beyond long long's range is reported through the error code and
    // refused.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return false;
    value = parsed;
    return true;
}
