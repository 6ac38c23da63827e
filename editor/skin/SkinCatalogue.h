// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

// Every skin image of the editor: its logical name, the nominal size of one frame at scale
// 1.0 and how many frames are stacked vertically in the image. The artwork generator paints
// from this table and the skin registry is filled from it, so the two can never disagree.
struct SkinImageSpec
{
    const char* name;
    double width;
    double height;
    int32_t frames;
};

inline constexpr std::array<SkinImageSpec, 37> kPlainSkinImages = {{
    {"TITLEDELAY", 200, 40, 1},
    {"TITLEFEEDBACK", 200, 40, 1},
    {"TITLEMODULATION", 200, 40, 1},
    {"TITLEEFFECTS", 200, 40, 1},
    {"TITLEMIX", 200, 40, 1},
    {"KNOB_145", 180, 159, 101},
    {"KNOB_114", 130, 115, 101},
    {"KNOB_110", 110, 97, 101},
    {"METALBKGD", 1710, 840, 1},
    {"LOGOZARNIKDALE", 400, 110, 2},
    {"LOGOPRODUCT", 500, 110, 2},
    {"LINK_DIVIDER", 22, 186, 1},
    {"SLIDER1", 192, 39, 1},
    {"DELAY_KNOB_BKGD", 276, 214, 1},
    {"FILTER_BKGD", 323, 188, 1},
    {"LFO_BACKGROUND", 300, 140, 1},
    {"GREYOUT", 0, 0, 1},
    {"GREY_TEXTURE_TILE", 96, 96, 1},
    {"DISABLED_LFO_BKGD", 300, 140, 1},
    {"DISABLED_BUTTONMODLIST", 180, 480, 1},
    {"DISABLED_BUTTON_LFO", 300, 60, 1},
    {"DISABLED_BUTTONSYNC", 60, 60, 1},
    {"DISABLED_SLIDERDOT", 37, 39, 1},
    {"DIALOG_GENERIC_BKGD", 770, 429, 1},
    {"DIALOG_OPTIONS_BKGD", 719, 549, 1},
    {"DIALOG_PRESETS_BKGD", 1510, 549, 1},
    {"DIALOG_SAVE_PRESET_BKGD", 690, 429, 1},
    {"DIALOG_BUTTON_OK", 160, 50, 2},
    {"DIALOG_BUTTON_CANCEL", 160, 50, 2},
    {"DIALOG_BUTTON_CLOSE", 160, 50, 2},
    {"DIALOG_BUTTON_SAVE", 160, 50, 2},
    {"DIALOG_PRESETS_DIVIDER", 14, 467, 1},
    {"BUTTON_OPTION_SELECT_LEFT", 51, 42, 2},
    {"BUTTON_OPTION_SELECT_MIDDLE", 174, 42, 1},
    {"BUTTON_OPTION_SELECT_RIGHT", 51, 42, 2},
    {"BUTTON_SWATCH_WHOLE", 38, 45, 2},
    {"BUTTON_SWATCH_HALF", 38, 45, 2},
}};

// One image per colour scheme, its resource name prefixed with the scheme's prefix.
inline constexpr std::array<SkinImageSpec, 20> kColourableSkinImages = {{
    {"TEXTURE_TILE", 96, 96, 1},     {"OUTPUTDISPLAYCOLOR", 653, 56, 1},
    {"BUTTONPOWER", 110, 110, 2},    {"BUTTONMODPOWER", 60, 60, 2},
    {"BUTTONAB", 130, 30, 2},        {"BUTTONSYNC", 60, 60, 2},
    {"BUTTONSYNC1", 120, 110, 2},    {"BUTTONLINK", 90, 50, 2},
    {"BUTTON_LFO", 280, 50, 4},      {"BUTTON_LFO_OFF", 300, 60, 1},
    {"BUTTONSAVE", 50, 50, 2},       {"BUTTONMODLIST1", 180, 80, 2},
    {"BUTTONMODLIST2", 180, 250, 6}, {"BUTTONMODLIST_OFF", 180, 480, 1},
    {"SLIDERDOT", 37, 39, 1},        {"DELAYLIST1", 280, 120, 3},
    {"DELAYLIST1_OFF", 280, 150, 1}, {"OPTIONS", 160, 60, 2},
    {"PRESETS", 160, 60, 2},         {"RESIZE", 160, 60, 2},
}};

// "GREYOUT" has no nominal size (its user stretches it); this is the size it is painted at.
inline constexpr int32_t kGreyoutImageSide = 32;
