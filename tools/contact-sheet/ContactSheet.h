// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/CBitmap.h"
#include "editor/kit/CFontDesc.h"
#include "editor/kit/CRect.h"

#include <string>
#include <vector>

// Every skin image of one colour scheme at one editor scale, each with its name, laid out
// on one picture so the whole skin can be reviewed at a glance. Multi-frame images show
// their frames side by side (knobs a sample of five), border tiles three by three.
class ContactSheet
{
public:
    ContactSheet(int32_t colourScheme, float scale);

    // Renders the sheet and writes it as a PNG; false when it cannot be drawn or written.
    bool render(const std::string& pngPath);

    // Images that could not be created (a missing resource), for the caller to report.
    const std::vector<std::string>& missingImages() const { return missing; }

private:
    struct Cell
    {
        std::string label;
        Kit::SharedPointer<Kit::CBitmap> bitmap;
        Kit::CPoint frameSize;
        std::vector<int32_t> shownFrames;
        bool tiled = false;
        double labelWidth = 0;
        Kit::CRect place;
    };

    void collectCells();
    void addCell(const std::string& skinName, int32_t frames);
    Kit::CPoint layOut(const Kit::CFontDesc& labelFont);
    Kit::CPoint picturesSize(const Cell& cell) const;

    int32_t scheme;
    float scale;
    std::vector<Cell> cells;
    std::vector<std::string> missing;
};
