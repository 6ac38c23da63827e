// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// Command tags of the editor's own buttons and menus; they never name a parameter.
enum DelayEditorTag : int32_t
{
    kTagPresets = 1101,
    kTagOptions = 1102,
    kTagSave = 1103,
    kTagSaveConfirm = 1104,
    kTagSaveCancel = 1105,
    kTagAB = 1106,
    kTagZoomMenu = 1107,
    kTagMessageDismiss = 1108,
    kTagOptionsClose = 1111,
    kTagAbout = 1114,
    kTagPresetsClose = 1115,
    kTagBrightness = 1116,
    kTagDefaultSize = 1117,
    kTagShowToolTips = 1118,
    kTagOverwriteConfirm = 1119,
    kTagResize = 1120,
    kTagShowLfoAnimation = 1122,
};
