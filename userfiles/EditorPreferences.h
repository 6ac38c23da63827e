// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "userfiles/EditorZoom.h"

// The five editor options shared by every instance of the plug-in, as the options dialog
// holds them (list indexes). The initial values are what a user sees before any file exists.
struct EditorPreferences
{
    int defaultSize = 1;  // 0..5: "75%" .. "200%"
    int tooltips = 0;     // 0 "On", 1 "Off"
    int lfoAnimation = 0; // 0 "On", 1 "Off"
    int brightness = 0;   // 0..4: "1" .. "5"
    int colorScheme = 0;  // 0..11: colours by value mod 6, grey border tile above 5

    // The editor scale the default size stands for.
    double defaultScale() const { return EditorZoom::scaleOfSize(defaultSize); }
};
