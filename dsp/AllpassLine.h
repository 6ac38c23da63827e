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
        const double delayed = delayedTerm();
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

    // One tick of a left and a right line that run in step (the same size and positions, as
    // in the diffusion network), with x and the result holding the left in the low lane.
    // The same results as a tick on each; lines out of step are ticked one by one.
    static __m128d tickPair(AllpassLine& left, AllpassLine& right, __m128d x)
    {
        if (left.buffer == nullptr || right.buffer == nullptr || left.size != right.size ||
            left.writeIndex != right.writeIndex || left.readIndex != right.readIndex)
            return _mm_set_pd(right.tick(_mm_cvtsd_f64(_mm_unpackhi_pd(x, x))),
                              left.tick(_mm_cvtsd_f64(x)));
        __m128d y = x;
        __m128d w = x;
        if (left.readIndex != left.writeIndex)
        {
            const __m128d delayed = _mm_set_pd(right.delayedTerm(), left.delayedTerm());
            const __m128d c = _mm_set_pd(right.coefficient, left.coefficient);
            w = x + c * delayed;
            y = delayed - c * w;
        }
        _mm_storel_pd(&left.buffer[left.writeIndex], w);
        _mm_storeh_pd(&right.buffer[left.writeIndex], w);
        if (++left.writeIndex >= left.size)
            left.writeIndex = 0;
        if (++left.readIndex >= left.size)
            left.readIndex = 0;
        right.writeIndex = left.writeIndex;
        right.readIndex = left.readIndex;
        left.pending = left.buffer[left.readIndex];
        right.pending = right.buffer[left.readIndex];
        return y;
    }

private:
    double delayedTerm() const { return useFilteredFeedback ? filteredSample : pending; }
};

} // namespace ZarnikCore
