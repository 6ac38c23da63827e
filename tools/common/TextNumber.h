// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

// Strict number reading for command-line values: the whole text must be one finite number.
class TextNumber
{
public:
    static bool parseDouble(std::string_view text, double& value);
    static bool parseInteger(std::string_view text, long long& value);
};
