// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dsp/DelayLine.h"

#include <emmintrin.h>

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

    // One tick of a left and a right line that run in step: the same size and positions, as
    // the diffusion network keeps its lines. x, `delayed` (each line's delayed term: pending,
    // or with useFilteredFeedback the owner's filteredSample) and the result hold the left in
    // the low lane. The same results as a tick on each line.
    static __m128d tickPair(AllpassLine& left, AllpassLine& right, __m128d x, __m128d delayed)
    {
        if (left.buffer == nullptr || right.buffer == nullptr)
            return x;
        const int32_t writeAt = left.writeIndex;
        __m128d y = x;
        __m128d w = x;
        if (left.readIndex != writeAt)
        {
            const __m128d c = _mm_set_pd(right.coefficient, left.coefficient);
            w = x + c * delayed;
            y = delayed - c * w;
        }
        _mm_storel_pd(&left.buffer[writeAt], w);
        _mm_storeh_pd(&right.buffer[writeAt], w);
        const int32_t nextWrite = writeAt + 1 >= left.size ? 0 : writeAt + 1;
        const int32_t nextRead = left.readIndex + 1 >= left.size ? 0 : left.readIndex + 1;
        left.writeIndex = right.writeIndex = nextWrite;
        left.readIndex = right.readIndex = nextRead;
        left.pending = left.buffer[nextRead];
        right.pending = right.buffer[nextRead];
        return y;
    }
};

} // namespace ZarnikCore
