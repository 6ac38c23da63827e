// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/CBitmap.h"

#include <string>
#include <vector>

// Artwork the demo draws for itself at start-up, as the real editor loads its skin.
class DemoArtwork
{
public:
    // A knob film strip: frameCount frames of sizePixels square, drawn at twice the size
    // and scaled down once through the PNG loader, as skin images are.
    static Kit::SharedPointer<Kit::CBitmap> knobStrip(int32_t sizePixels, int32_t frameCount);
    static Kit::SharedPointer<Kit::CBitmap> sliderGroove(int32_t width, int32_t height);
    static Kit::SharedPointer<Kit::CBitmap> sliderHandle(int32_t width, int32_t height);
    // One frame per label, each width x height: the labelled button, pressed look last.
    static Kit::SharedPointer<Kit::CBitmap> buttonStrip(int32_t width, int32_t height,
                                                        const std::vector<std::string>& labels);
    // A segmented switch: frame i highlights segment i of the labels, laid out
    // horizontally or vertically.
    static Kit::SharedPointer<Kit::CBitmap> switchStrip(int32_t width, int32_t height,
                                                        const std::vector<std::string>& labels,
                                                        bool horizontal);
    // A small brushed tile that repeats seamlessly.
    static Kit::SharedPointer<Kit::CBitmap> backgroundTile(int32_t sizePixels);
};
