// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ArtCanvas.h"

#include <string>
#include <vector>

// Selector switches (one frame per position, the selected entry lit), the recessed plates
// they sit on, and the greyed-out pictures shown while the modulation section is off.
class SwitchPainter
{
public:
    static void list(const ArtCanvas& strip, const ArtScheme& scheme,
                     const std::vector<std::string>& labels);
    static void listPlate(const ArtCanvas& canvas);
    static void modulationPlate(const ArtCanvas& canvas, bool disabled);
    static void lfoShapes(const ArtCanvas& strip, const ArtScheme& scheme);
    static void lfoPlate(const ArtCanvas& canvas, bool disabled);

    static const std::vector<std::string>& mixLabels();
    static const std::vector<std::string>& effectLabels();

    // Where the switches sit on the modulation plate (the plate is placed 2 pixels right of
    // the switches in the panel).
    static constexpr double kMixSwitchTop = 11;
    static constexpr double kMixSwitchHeight = 80;
    static constexpr double kEffectSwitchTop = 114;
    static constexpr double kEffectSwitchHeight = 250;
    static constexpr double kSwitchLeft = -2;
    // Where the shape switch sits on its plate.
    static constexpr double kShapeSwitchLeft = 9;
    static constexpr double kShapeSwitchTop = 2;
};
