// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/PhaserModule.h"

#include "dsp/FastMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace ZarnikCore
{

namespace
{
// Each stage sweeps exactly one decade, which lets every stage share one power of ten.
constexpr std::pair<double, double> stageRangesHz[PhaserModule::maxStages] = {
    {160, 1600}, {330, 3300}, {480, 4800}, {980, 9800}, {1600, 16000}, {2200, 22000},
    {25, 250},   {80, 800},   {140, 1400}, {230, 2300}, {660, 6600},   {1240, 12400},
};
// Cutoff and Q that prepare hands to the wet-path low-pass.
constexpr double outputCutoffHz = 18000.0;
constexpr double outputQ = 0.707;
// Feedback gain at intensity 1; configure scales it linearly, so intensity 0.5 feeds back 0.45 of
// the chain output.
constexpr double maxFeedback = 0.9;
constexpr double wetDryGain = 0.7;
} // namespace

PhaserModule::PhaserModule()
{
    lfo.initialise();
    filter.filterType = FilterResponse::lowPass;
    filter.stageCount = 1;
    filter.filterOrder = 1;
    filter.reset();
}

// Prepares all twelve stages, not just the first stageTotal, and clears the fed-back samples.
void PhaserModule::prepare(double fs, int32_t stageTotal)
{
    filter.reset();
    for (int32_t i = 0; i < maxStages; ++i)
    {
        stages[i].prepare(fs);
        stages[i].setRange(stageRangesHz[i].first, stageRangesHz[i].second);
    }
    feedbackLeft = feedbackRight = 0.0;
    filter.setSampleRate(fs);
    filter.setParameters(outputCutoffHz, outputQ, 0.0);
    lfo.sampleRate = fs;
    // Out-of-range counts are clamped: 20 gives 12 stages, -1 gives none, which leaves only the
    // feedback loop on the wet path.
    stageCount = std::clamp(stageTotal, 0, maxStages);
    wetGain = dryGain = wetDryGain;
    logSweep = true;
}

// Call after prepare: lfo.setRate derives the phase step from the sample rate that prepare gave
// the LFO.
void PhaserModule::configure(double intensity, double rateHz, double depth)
{
    feedbackAmount = maxFeedback * intensity;
    lfo.setRate(rateHz);
    lfo.amplitude = depth;
}

void PhaserModule::processRun(double* left, double* right, int32_t frames)
{
    // Blocks of at most 64 frames: 150 frames run as 64, 64 and 22.
    for (int32_t start = 0; start < frames; start += blockFrames)
        processBlock(left + start, right + start, std::min(frames - start, blockFrames));
}

// The coefficients do not depend on the signal, so they are computed for the whole block
// first, two frames at a time; what is left frame by frame is the chain of allpasses, which
// feeds back from one frame to the next.
void PhaserModule::processBlock(double* left, double* right, int32_t frames)
{
    alignas(16) double lfoValues[blockFrames];
    alignas(16) BlockCoefficients coefficients;
    lfo.readRun(lfoValues, frames);
    // An odd count repeats the last value into the next slot so the paired loads read a defined
    // value; odd counts are at most 63, so it fits.
    if (frames % 2 != 0)
        lfoValues[frames] = lfoValues[frames - 1];
    sweepCoefficients(lfoValues, coefficients, frames);

    const __m128d feedback = _mm_set1_pd(feedbackAmount);
    __m128d chain[blockFrames];
    // Starts from the previous block's last chain output, so the feedback path is continuous
    // across block boundaries.
    __m128d chainOutput = _mm_set_pd(feedbackRight, feedbackLeft);
    for (int32_t n = 0; n < frames; ++n)
    {
        const __m128d dry = _mm_set_pd(right[n], left[n]);
        if (stageCount == 0)
        {
            chainOutput = chain[n] = dry + feedback * chainOutput;
            continue;
        }
        __m128d x = stages[0].tickPairFedBack(dry, feedback, chainOutput, coefficients[0][n]);
        for (int32_t i = 1; i < stageCount; ++i)
            x = stages[i].tickPair(x, coefficients[i][n]);
        // The feedback is taken before the low-pass, which can then run over the whole block
        // afterwards.
        chainOutput = chain[n] = x;
    }
    _mm_storel_pd(&feedbackLeft, chainOutput);
    _mm_storeh_pd(&feedbackRight, chainOutput);
    filter.processPairRun(chain, frames);
    const __m128d wet = _mm_set1_pd(wetGain);
    const __m128d dry = _mm_set1_pd(dryGain);
    for (int32_t n = 0; n < frames; ++n)
    {
        // left and right still hold the unprocessed input here, which is the dry signal of the
        // mix.
        const __m128d y = wet * chain[n] + dry * _mm_set_pd(right[n], left[n]);
        _mm_storel_pd(&left[n], y);
        _mm_storeh_pd(&right[n], y);
    }
    // Leaves each stage holding its last coefficient, the one tickPair without an explicit
    // coefficient uses.
    for (int32_t i = 0; i < stageCount; ++i)
        stages[i].coefficient = coefficients[i][frames - 1];
}

void PhaserModule::sweepCoefficients(const double* lfoValues, BlockCoefficients& coefficients,
                                     int32_t frames) const
{
    // Each stage spans exactly one decade, so minHz * 10^v sweeps it end to end for v in 0..1, and
    // 10^v is computed once for all stages; v = 0.5 takes stage 0 to about 506 Hz.
    if (logSweep)
    {
        alignas(16) double decadeSweeps[blockFrames];
        for (int32_t n = 0; n < frames; n += 2)
            _mm_store_pd(decadeSweeps + n, FastMath::expPair(_mm_load_pd(lfoValues + n) *
                                                             _mm_set1_pd(std::numbers::ln10)));
        for (int32_t i = 0; i < stageCount; ++i)
        {
            const __m128d lowest = _mm_set1_pd(stages[i].minHz);
            for (int32_t n = 0; n < frames; n += 2)
                _mm_store_pd(&coefficients[i][n],
                             stages[i].coefficientsAt(lowest * _mm_load_pd(decadeSweeps + n)));
        }
        return;
    }
    // Linear sweep: stage 0 at v = 0.5 sits at 160 + 0.5 * 1440 = 880 Hz.
    for (int32_t i = 0; i < stageCount; ++i)
    {
        const __m128d lowest = _mm_set1_pd(stages[i].minHz);
        const __m128d range = _mm_set1_pd(stages[i].maxHz - stages[i].minHz);
        for (int32_t n = 0; n < frames; n += 2)
            _mm_store_pd(&coefficients[i][n],
                         stages[i].coefficientsAt(lowest + range * _mm_load_pd(lfoValues + n)));
    }
}

} // namespace ZarnikCore
