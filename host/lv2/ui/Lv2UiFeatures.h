// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lv2/core/lv2.h"
#include "lv2/ui/ui.h"
#include "lv2/urid/urid.h"

// What a host hands the UI when it instantiates it, taken from the feature list: the X11 window
// to embed in and the URID map (both required), the host's resize and touch (optional) and the
// screen's scale factor from the options (1 when the host gives none or a nonsensical one).
struct Lv2UiFeatures
{
    void* parentWindow = nullptr;
    LV2_URID_Map* map = nullptr;
    const LV2UI_Resize* resize = nullptr;
    const LV2UI_Touch* touch = nullptr;
    double scaleFactor = 1.0;

    static Lv2UiFeatures from(const LV2_Feature* const* features);
    bool hasRequired() const { return parentWindow && map && map->map; }
};
