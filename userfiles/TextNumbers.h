// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

// Numbers at the start of a piece of user-file text, read the way the C library reads them
// (leading blanks and a sign allowed, anything after the number ignored) but independent of
// the locale and of any terminating character.
class TextNumbers
{
public:
    // 0 when the text does not start with a number; saturates instead of overflowing.
    static long long leadingInteger(std::string_view text);

    // 0 when the text does not start with a number; may return NaN or infinity when the text
    // says so, and ±infinity for magnitudes beyond single precision.
    static float leadingFloat(std::string_view text);
};
