// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dsp/DelayLine.h"

namespace ZarnikCore
{

// Schroeder allpass built on a delay line of whole samples. With useFilteredFeedback the
// delayed term is taken from filteredSample, so an outer allpass can carry other allpasses
// inside its loop. Defined here because the diffusion network runs twelve of these per frame.
class AllpassLine : public DelayLine
{
public:
    double coefficient = 0.0;

    double tick(double x)
    {
        if (buffer == nullptr)
            return x;
        const double delayed = useFilteredFeedback ? filteredSample : pending;
        double y = x;
        double w = x;
        if (readIndex != writeIndex)
        {
            w = x + coefficient * delayed;
            y = delayed - coefficient * w;
        }
        buffer[writeIndex] = w;
        if (++writeIndex >= size)
            writeIndex = 0;
        if (++readIndex >= size)
            readIndex = 0;
        pending = buffer[readIndex];
        return y;
    }
};

} // namespace ZarnikCore
