// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Finds the names closest to a mistyped one, by case-insensitive edit distance.
class NameSuggester
{
public:
    static std::vector<std::string>
    closest(std::string_view query, std::span<const std::string> names, size_t maxCount = 3);
    static size_t editDistance(std::string_view a, std::string_view b);
};
