// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/CSwitchBase.h"

namespace Kit
{

// A switch whose positions run from top to bottom.
class CVerticalSwitch : public CSwitchBase
{
public:
    CVerticalSwitch(const CRect& size, IControlListener* listener, int32_t tag, int32_t subPixmaps,
                    CCoord heightOfOneImage, int32_t positions, CBitmap* background,
                    const CPoint& offset = {});

protected:
    double fractionAlongAxis(const CPoint& where) const override;
};

} // namespace Kit
