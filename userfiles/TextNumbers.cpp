// SPDX-License-Identifier: GPL-3.0-or-later
#include "userfiles/TextNumbers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace
{
std::string_view skipBlanks(std::string_view text)
{
    // Uses the same blank set as isspace in the C locale. All-blank text becomes empty, which
    // from_chars rejects and the callers turn into 0.
    const size_t start = text.find_first_not_of(" \t\v\f\r\n");
    return start == std::string_view::npos ? std::string_view{} : text.substr(start);
}

// from_chars accepts a leading '-' but not a leading '+'.
std::string_view dropPlusSign(std::string_view text, bool& negative)
{
    negative = !text.empty() && text.front() == '-';
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    return text;
}
// Only reached for numbers beyond double's range, which are written with an exponent.
bool hasNegativeExponent(std::string_view number)
{
    // "1e-400" has '-' after the 'e', so it underflows to 0; "1e400" overflows to infinity.
    const size_t exponent = number.find_first_of("eE");
    return exponent != std::string_view::npos && exponent + 1 < number.size() &&
           number[exponent + 1] == '-';
}

float toFloat(double value)
{
    // Doubles beyond float's range become ±infinity instead of being cast out of range.
    constexpr double largest = std::numeric_limits<float>::max();
    if (value > largest)
        return std::numeric_limits<float>::infinity();
    if (value < -largest)
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}
} // namespace

long long TextNumbers::leadingInteger(std::string_view text)
{
    bool negative = false;
    text = dropPlusSign(skipBlanks(text), negative);
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars leaves value unchanged when out of range, so the limit is picked from the
    // recorded sign.
    if (error == std::errc::result_out_of_range)
        return negative ? std::numeric_limits<long long>::min()
                        : std::numeric_limits<long long>::max();
    // Any other error means the text has no leading digits; end is unused because trailing text is
    // ignored.
    return error == std::errc{} ? value : 0;
}

float TextNumbers::leadingFloat(std::string_view text)
{
    bool negative = false;
    text = dropPlusSign(skipBlanks(text), negative);
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range)
        value = hasNegativeExponent(text) ? 0.0 : std::numeric_limits<double>::infinity();
    else if (error != std::errc{})
        return 0.0f;
    // -abs applies the sign both to a value that from_chars read as negative and to a replacement
    // 0 or infinity; "-1e-400" gives -0.
    return toFloat(negative ? -std::abs(value) : value);
}
