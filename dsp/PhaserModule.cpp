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
constexpr double outputCutoffHz = 18000.0;
constexpr double outputQ = 0.707;
constexpr double maxFeedback = 0.9;
constexpr double wetDryGain = 0.7;
} // namespace

PhaserModule::PhaserModule()
{
    lfo.initialise();
    filter.filterType = 0;
    filter.stageCount = 1;
    filter.filterOrder = 1;
    filter.reset();
}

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
    stageCount = std::clamp(stageTotal, 0, maxStages);
    wetGain = dryGain = wetDryGain;
    logSweep = true;
}

void PhaserModule::configure(double intensity, double rateHz, double depth)
{
    feedbackAmount = maxFeedback * intensity;
    lfo.setRate(rateHz);
    lfo.amplitude = depth;
}

void PhaserModule::sweepStages(double lfoValue)
{
    if (logSweep)
    {
        const double decadeSweep = FastMath::exp(lfoValue * std::numbers::ln10);
        int32_t i = 0;
        for (; i + 1 < stageCount; i += 2)
            PhaserStage::setFrequencies(stages[i], stages[i + 1],
                                        _mm_set_pd(stages[i + 1].minHz, stages[i].minHz) *
                                            _mm_set1_pd(decadeSweep));
        if (i < stageCount)
            stages[i].setFrequency(stages[i].minHz * decadeSweep);
    }
    else
    {
        for (int32_t i = 0; i < stageCount; ++i)
            stages[i].setFrequency(stages[i].minHz +
                                   (stages[i].maxHz - stages[i].minHz) * lfoValue);
    }
}

void PhaserModule::process(double& left, double& right)
{
    sweepStages(lfo.read());
    const __m128d dry = _mm_set_pd(right, left);
    __m128d x = dry + _mm_set1_pd(feedbackAmount) * _mm_set_pd(feedbackRight, feedbackLeft);
    for (int32_t i = 0; i < stageCount; ++i)
        x = stages[i].tickPair(x);
    _mm_storel_pd(&feedbackLeft, x);
    _mm_storeh_pd(&feedbackRight, x);
    const __m128d wet = _mm_set1_pd(wetGain) * filter.processPair(x) + _mm_set1_pd(dryGain) * dry;
    _mm_storel_pd(&left, wet);
    _mm_storeh_pd(&right, wet);
}

} // namespace ZarnikCore
