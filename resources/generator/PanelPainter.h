// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ArtCanvas.h"

// Large surfaces: the editor background with its section frames, the recessed backdrops of
// knob groups, the LFO screen, dialog backgrounds, dividers, the slider parts and the
// accent strip under the value display.
class PanelPainter
{
public:
    static void editorBackground(const ArtCanvas& canvas);
    static void knobBackdrop(const ArtCanvas& canvas, const char* label);
    static void lfoScreen(const ArtCanvas& canvas, bool disabled);
    enum class DialogKind
    {
        Generic,
        Options,
        Presets,
        SavePreset,
    };
    static void dialog(const ArtCanvas& canvas, DialogKind kind);
    static void verticalDivider(const ArtCanvas& canvas);
    static void sliderGroove(const ArtCanvas& canvas);
    static void sliderHandle(const ArtCanvas& canvas, const ArtScheme& scheme, bool disabled);
    static void displayUnderglow(const ArtCanvas& canvas, const ArtScheme& scheme);
};
