// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tools/render/RenderOptions.h"

#include <span>
#include <string>
#include <string_view>

// Reads the command line of murmex-render. Options are rows of one table (name, value
// placeholder, help, how the value is stored), so a new option is one new row.
class RenderOptionsParser
{
public:
    static bool parse(std::span<const std::string_view> arguments, RenderOptions& options,
                      std::string& error);
    static std::string usage();

    using ApplyOption = bool (*)(RenderOptions& options, std::string_view value,
                                 std::string& error);
    struct OptionSpec
    {
        std::string_view name;
        std::string_view valuePlaceholder; // empty for a flag
        std::string_view help;
        ApplyOption apply;
    };

private:
    static bool checkPositionals(std::span<const std::string_view> positionals,
                                 RenderOptions& options, std::string& error);
};
