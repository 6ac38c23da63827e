// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace Kit::Platform
{

// A resolved font face at one size, able to measure UTF-8 text.
class IPlatformFont
{
public:
    virtual ~IPlatformFont() = default;
    virtual double getStringWidth(std::string_view utf8) const = 0;
    virtual double getAscent() const = 0;
    virtual double getDescent() const = 0;
};

} // namespace Kit::Platform
