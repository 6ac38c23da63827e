// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Kit
{

// UTF-8 helpers for text editing: code points in and out, and stepping over whole
// characters by byte offset. Invalid bytes count as single characters.
class Utf8
{
public:
    static std::vector<char32_t> decode(std::string_view text);
    static std::string encode(char32_t codePoint);
    static size_t nextBoundary(std::string_view text, size_t offset);
    static size_t previousBoundary(std::string_view text, size_t offset);
};

} // namespace Kit
