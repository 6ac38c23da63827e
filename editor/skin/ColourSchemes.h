// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

// The six colour schemes: the resource prefix of their colourable images and their primary
// (accent) and secondary colours. Schemes 6 to 11 reuse schemes 0 to 5 with a grey border.
struct SchemeRgb
{
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};

inline constexpr int32_t kColourSchemeCount = 6;
inline constexpr int32_t kSelectableSchemeCount = 12;

inline constexpr std::array<const char*, kColourSchemeCount> kSchemePrefixes = {
    "BLUE_", "PURPLE_", "GREEN_", "ORANGE_", "RED_", "MAGENTA_"};

inline constexpr std::array<SchemeRgb, kColourSchemeCount> kSchemePrimaryColours = {{
    {13, 164, 245},
    {140, 101, 255},
    {4, 238, 6},
    {255, 112, 0},
    {255, 0, 0},
    {255, 0, 234},
}};

inline constexpr std::array<SchemeRgb, kColourSchemeCount> kSchemeSecondaryColours = {{
    {4, 122, 238},
    {144, 45, 255},
    {4, 238, 6},
    {255, 112, 0},
    {255, 0, 0},
    {255, 0, 234},
}};
