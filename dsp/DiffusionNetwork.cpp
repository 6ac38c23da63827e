// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/DiffusionNetwork.h"

namespace ZarnikCore
{

namespace
{
// Lengths in samples at 44.1 kHz, scaled to the running rate.
constexpr double referenceRate = 44100.0;
constexpr double innerReferenceLengths[DiffusionNetwork::innerCount] = {113, 337, 1051, 3229,
                                                                        10099};
constexpr double outerReferenceLength = 4283;
constexpr double innerCoefficient = 0.7;
constexpr double outerCoefficient = -0.7;
// Two spare slots keep the read index apart from the write index.
constexpr int32_t spareSlots = 2;

int32_t scaledLength(double fs, double referenceLength)
{
    return static_cast<int32_t>(fs * referenceLength / referenceRate);
}

void prepareLine(AllpassLine& line, int32_t length, double coefficient)
{
    line.allocate(length + spareSlots);
    line.setDelaySamples(length);
    line.coefficient = coefficient;
}
} // namespace

void DiffusionNetwork::prepare(double fs)
{
    sampleRate = fs;
    outerLength = scaledLength(fs, outerReferenceLength);
    for (int32_t i = 0; i < innerCount; ++i)
    {
        innerLengths[i] = scaledLength(fs, innerReferenceLengths[i]);
        prepareLine(innerLeft[i], innerLengths[i], innerCoefficient);
        prepareLine(innerRight[i], innerLengths[i], innerCoefficient);
    }
    for (AllpassLine* outer : {&outerLeft, &outerRight})
    {
        prepareLine(*outer, outerLength, outerCoefficient);
        // Its delayed term comes back through the inner chain, supplied by process.
        outer->useFilteredFeedback = true;
    }
}

void DiffusionNetwork::clear()
{
    for (int32_t i = 0; i < innerCount; ++i)
    {
        innerLeft[i].clear();
        innerRight[i].clear();
    }
    outerLeft.clear();
    outerRight.clear();
}

__m128d DiffusionNetwork::diffusePair(__m128d x)
{
    __m128d loop = _mm_set_pd(outerRight.pending, outerLeft.pending);
    for (int32_t i = 0; i < innerCount; ++i)
    {
        const __m128d delayed = _mm_set_pd(innerRight[i].pending, innerLeft[i].pending);
        loop = AllpassLine::tickPair(innerLeft[i], innerRight[i], loop, delayed);
    }
    // The outer lines' delayed term comes back through the inner chain.
    _mm_storel_pd(&outerLeft.filteredSample, loop);
    _mm_storeh_pd(&outerRight.filteredSample, loop);
    return AllpassLine::tickPair(outerLeft, outerRight, x, loop);
}

void DiffusionNetwork::process(double inL, double inR, double* outL, double* outR)
{
    if (amount <= 0.0)
    {
        *outL = inL;
        *outR = inR;
        return;
    }
    const __m128d x = _mm_set_pd(inR, inL);
    const __m128d mixed = _mm_set1_pd(1.0 - amount) * x + _mm_set1_pd(amount) * diffusePair(x);
    _mm_storel_pd(outL, mixed);
    _mm_storeh_pd(outR, mixed);
}

} // namespace ZarnikCore
