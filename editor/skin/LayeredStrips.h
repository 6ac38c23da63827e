// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

// Film strips whose frames differ only in a small moving part are stored in layers: the part
// that never moves once ("KNOB_114.BODY.PNG") and the moving part of each frame alone on a
// transparent image ("KNOB_114.000.PNG" to "KNOB_114.100.PNG"), each with its "@2X" twin. A
// frame is the body with its layer laid over it, put together only when that frame is first
// shown: opening the editor decodes a few small images instead of whole strips, and the
// library holds one body per strip instead of a hundred.
struct LayeredStrips
{
    // The knobs: a machined body and its pointer.
    static constexpr std::array<std::string_view, 3> kNames = {"KNOB_145", "KNOB_114", "KNOB_110"};

    static bool isLayered(std::string_view name)
    {
        for (const std::string_view layered : kNames)
            if (layered == name)
                return true;
        return false;
    }

    // "KNOB_114.PNG" gives "KNOB_114.BODY.PNG".
    static std::string bodyName(std::string_view stripResourceName)
    {
        return std::string(baseOf(stripResourceName)) + ".BODY.PNG";
    }

    // "KNOB_114.PNG" and 7 give "KNOB_114.007.PNG".
    static std::string frameName(std::string_view stripResourceName, int32_t frame)
    {
        char number[16];
        std::snprintf(number, sizeof number, ".%03d.PNG", static_cast<int>(frame));
        return std::string(baseOf(stripResourceName)) + number;
    }

    // The pixel size of a frame painted at `density` times the nominal size: the size the
    // editor asks for at that scale, so that its knobs at 200 % on a 2x screen are drawn
    // exactly as painted.
    static int32_t pixelsAt(double nominal, double density)
    {
        return static_cast<int32_t>((nominal + 0.5) * density);
    }

private:
    static std::string_view baseOf(std::string_view resourceName)
    {
        return resourceName.ends_with(".PNG") ? resourceName.substr(0, resourceName.size() - 4)
                                              : resourceName;
    }
};
