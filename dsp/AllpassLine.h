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
        tickPairRun<DelayedTerm::given>(left, right, &x, &delayed, 1);
        return x;
    }

    // Where the delayed term of each frame of a run comes from.
    enum class DelayedTerm
    {
        pending, // the lines' own delayed sample
        given,   // the run's `delayed` array
    };
    // tickPair for `frames` frames in turn, x[n] in and out, with the lines' indices and
    // pending samples in registers.
    template <DelayedTerm source>
    static void tickPairRun(AllpassLine& left, AllpassLine& right, __m128d* x,
                            const __m128d* delayed, int32_t frames)
    {
        if (left.buffer == nullptr || right.buffer == nullptr)
            return;
        double* const samplesLeft = left.buffer;
        double* const samplesRight = right.buffer;
        const int32_t length = left.size;
        // The indices move together, so a line without delay stays without one.
        const bool passThrough = left.readIndex == left.writeIndex;
        const __m128d c = _mm_set_pd(right.coefficient, left.coefficient);
        int32_t write = left.writeIndex;
        int32_t read = left.readIndex;
        __m128d pending = _mm_set_pd(right.pending, left.pending);
        for (int32_t n = 0; n < frames; ++n)
        {
            const __m128d d = source == DelayedTerm::given ? delayed[n] : pending;
            __m128d y = x[n];
            __m128d w = x[n];
            if (!passThrough)
            {
                w = x[n] + c * d;
                y = d - c * w;
            }
            _mm_storel_pd(&samplesLeft[write], w);
            _mm_storeh_pd(&samplesRight[write], w);
            write = write + 1 >= length ? 0 : write + 1;
            read = read + 1 >= length ? 0 : read + 1;
            pending = _mm_set_pd(samplesRight[read], samplesLeft[read]);
            x[n] = y;
        }
        left.writeIndex = right.writeIndex = write;
        left.readIndex = right.readIndex = read;
        _mm_storel_pd(&left.pending, pending);
        _mm_storeh_pd(&right.pending, pending);
    }
};

} // namespace ZarnikCore
