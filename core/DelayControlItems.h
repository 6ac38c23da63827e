// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>

// The stored items of the list controls whose items the code tells apart. The control table
// lists these texts, and the enumerations below take their values from the texts' places, so
// reordering a list moves every reader with it (and fails the check of the engine's order in the
// plug-in until the engine follows). Item i is the control's plain value i.
namespace DelayControlItems
{
inline constexpr const char* outputModes = "NORMAL,MIDSIDE,PINGPONG";
inline constexpr const char* modEffects = "LPF,NOTCH,HPF,PHASER,CHORUS,VOLUME";
inline constexpr const char* lfoWaves = "TRI,SINE,SAW,SQUARE";

constexpr uint32_t countOf(std::string_view list)
{
    uint32_t count = 1;
    for (const char c : list)
        count += c == ',' ? 1 : 0;
    return count;
}

// The place of item in the list; an item the list lacks does not compile.
consteval uint32_t positionOf(std::string_view list, std::string_view item)
{
    for (uint32_t position = 0;; ++position)
    {
        const size_t comma = list.find(',');
        if (list.substr(0, comma) == item)
            return position;
        if (comma == std::string_view::npos)
            throw "not an item of the list";
        list.remove_prefix(comma + 1);
    }
}
} // namespace DelayControlItems

enum class OutputModeItem : uint32_t
{
    normal = DelayControlItems::positionOf(DelayControlItems::outputModes, "NORMAL"),
    midSide = DelayControlItems::positionOf(DelayControlItems::outputModes, "MIDSIDE"),
    pingPong = DelayControlItems::positionOf(DelayControlItems::outputModes, "PINGPONG"),
};

enum class ModEffectItem : uint32_t
{
    lowPass = DelayControlItems::positionOf(DelayControlItems::modEffects, "LPF"),
    notch = DelayControlItems::positionOf(DelayControlItems::modEffects, "NOTCH"),
    highPass = DelayControlItems::positionOf(DelayControlItems::modEffects, "HPF"),
    phaser = DelayControlItems::positionOf(DelayControlItems::modEffects, "PHASER"),
    chorus = DelayControlItems::positionOf(DelayControlItems::modEffects, "CHORUS"),
    volume = DelayControlItems::positionOf(DelayControlItems::modEffects, "VOLUME"),
};

enum class LfoWaveItem : uint32_t
{
    triangle = DelayControlItems::positionOf(DelayControlItems::lfoWaves, "TRI"),
    sine = DelayControlItems::positionOf(DelayControlItems::lfoWaves, "SINE"),
    saw = DelayControlItems::positionOf(DelayControlItems::lfoWaves, "SAW"),
    square = DelayControlItems::positionOf(DelayControlItems::lfoWaves, "SQUARE"),
};
