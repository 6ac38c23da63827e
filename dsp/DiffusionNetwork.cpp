// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/DiffusionNetwork.h"

#include <algorithm>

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

void DiffusionNetwork::process(double inL, double inR, double* outL, double* outR)
{
    double left = inL;
    double right = inR;
    processRun(&left, &right, 1);
    *outL = left;
    *outR = right;
}

void DiffusionNetwork::processRun(double* left, double* right, int32_t frames)
{
    if (amount <= 0.0)
        return;
    // Within a block no longer than the outer delay, every delayed term of the outer lines was
    // written before the block.
    const int32_t longest = std::clamp(outerLength, 1, blockFrames);
    for (int32_t start = 0; start < frames; start += longest)
        diffuseBlock(left + start, right + start, std::min(frames - start, longest));
}

// Each line runs through the whole block in turn: the inner chain on the outer lines' delayed
// terms, then the outer lines, whose delayed term is what came back through the chain.
void DiffusionNetwork::diffuseBlock(double* left, double* right, int32_t frames)
{
    __m128d input[blockFrames];
    __m128d loop[blockFrames];
    loop[0] = _mm_set_pd(outerRight.pendingSample(), outerLeft.pendingSample());
    int32_t read = outerLeft.readPosition();
    for (int32_t n = 0; n < frames; ++n)
    {
        input[n] = _mm_set_pd(right[n], left[n]);
        if (n > 0)
        {
            read = outerLeft.indexAfter(read);
            loop[n] = _mm_set_pd(outerRight.sampleAt(read), outerLeft.sampleAt(read));
        }
    }
    for (int32_t i = 0; i < innerCount; ++i)
        AllpassLine::tickPairRun<AllpassLine::DelayedTerm::pending>(innerLeft[i], innerRight[i],
                                                                    loop, nullptr, frames);
    _mm_storel_pd(&outerLeft.filteredSample, loop[frames - 1]);
    _mm_storeh_pd(&outerRight.filteredSample, loop[frames - 1]);
    __m128d diffused[blockFrames];
    std::copy(input, input + frames, diffused);
    AllpassLine::tickPairRun<AllpassLine::DelayedTerm::given>(outerLeft, outerRight, diffused, loop,
                                                              frames);
    const __m128d dryPart = _mm_set1_pd(1.0 - amount);
    const __m128d wetPart = _mm_set1_pd(amount);
    for (int32_t n = 0; n < frames; ++n)
    {
        const __m128d mixed = dryPart * input[n] + wetPart * diffused[n];
        _mm_storel_pd(&left[n], mixed);
        _mm_storeh_pd(&right[n], mixed);
    }
}

} // namespace ZarnikCore
