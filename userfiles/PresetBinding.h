// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "userfiles/PresetData.h"

#include <cstddef>
#include <string>

class CPlugIn;

// Moves presets between files and a plug-in object. Values travel editor-normalized (the
// control's taper included), so a preset sounds the same whichever side wrote it.
class PresetBinding
{
public:
    // Every control of the plug-in, once, with its current value.
    static PresetData capture(const CPlugIn& plugIn, std::string author, std::string description);

    // Writes each parameter into the control with its id, in file order (a repeated id ends
    // with its last value); ids no control has are skipped. Returns how many were applied.
    static size_t apply(CPlugIn& plugIn, const PresetData& preset);
};
