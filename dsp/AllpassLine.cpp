// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/AllpassLine.h"

namespace ZarnikCore
{

double AllpassLine::tick(double x)
{
    if (buffer == nullptr)
        return x;
    const double delayed = useFilteredFeedback ? filteredSample : pending;
    double y = x;
    double w = x;
    // Equal read and write indices mean the line has no delay, so the input passes through
    // unchanged and is stored as it is.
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
    // The tick after this one uses pending as its delayed term.
    pending = buffer[readIndex];
    return y;
}

} // namespace ZarnikCore
