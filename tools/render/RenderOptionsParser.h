// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tools/render/RenderOptions.h"

#include <span>
#include <string>
#include <string_view>

// Reads the command line of murmex-render. Options are rows of one table (name, value
// placeholder, help, how the value is stored), so a new option is one new row; the reading
// itself is the tools' shared CommandLine.
class RenderOptionsParser
{
public:
    static bool parse(std::span<const std::string_view> arguments, RenderOptions& options,
                      std::string& error);
    static std::string usage();

private:
    static bool checkPositionals(std::span<const std::string_view> positionals,
                                 RenderOptions& options, std::string& error);
};
