// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/kit/IMultiBitmapControl.h"

#include "editor/kit/CDrawContext.h"

#include <algorithm>

namespace Kit
{

int32_t IMultiBitmapControl::frameIndexFor(float normalized) const
{
    // Zero or one frame, including a count never set, leaves frame 0 as the only choice.
    if (subPixmaps <= 1)
        return 0;
    // Rounds to the nearest frame: with 5 frames, 0.6 gives 0.6*4+0.5 = 2.9, so frame 2. The clamp
    // keeps values outside 0..1 in range.
    const auto index = static_cast<int32_t>(normalized * float(subPixmaps - 1) + 0.5f);
    return std::clamp(index, 0, subPixmaps - 1);
}

void IMultiBitmapControl::drawFrame(CDrawContext* context, CBitmap* strip, const CRect& dest,
                                    int32_t frame) const
{
    // Frame n starts n image heights down the strip.
    if (strip)
        strip->draw(context, dest, CPoint(0, frame * heightOfOneImage));
}

} // namespace Kit
