// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dsp/DelayLine.h"

namespace ZarnikCore
{

// Schroeder allpass built on a delay line of whole samples. With useFilteredFeedback the
// delayed term is taken from filteredSample, so an outer allpass can carry other allpasses
// inside its loop.
class AllpassLine : public DelayLine
{
public:
    double coefficient = 0.0;

    double tick(double x);
};

} // namespace ZarnikCore
