// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/SweptFilterModule.h"

#include "dsp/FastMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ZarnikCore
{

namespace
{
constexpr double lowestHz = 20.0;
constexpr double highestHz = 20000.0;
constexpr double sweepSpan = 10.0; // the sweep reaches a decade either side of the cutoff
constexpr double preparedQ = 2.0;
constexpr double lfoStartHz = 0.1;
} // namespace

SweptFilterModule::SweptFilterModule()
{
    lfo.initialise();
    filter.setSampleRate(44100.0);
    filter.filterType = FilterResponse::lowPass;
    filter.stageCount = 1;
    filter.filterOrder = 1;
    filter.reset();
}

// prepare stores the LFO frequency without recomputing its step; the step only changes in
// lfo.setRate, which configure calls.
void SweptFilterModule::prepare(double fs)
{
    filter.reset();
    filter.setSampleRate(fs);
    setFilterType(0);
    q = preparedQ;
    lfo.sampleRate = fs;
    lfo.frequency = lfoStartHz;
    lfo.unipolar = 1;
    lfo.waveform = 0;
}

void SweptFilterModule::setFilterType(int32_t filterType)
{
    filter.filterType = filterType;
    filter.stageCount = 1;
    filter.filterOrder = 2;
}

void SweptFilterModule::configure(double cutoffHz, double rateHz, double depth)
{
    // With cutoff 1000 Hz the sweep runs 100..10000 Hz and logRange is 2; with 5000 Hz the top
    // clamps to 20000, giving 500..20000 and logRange about 1.6.
    maxHz = std::min(highestHz, sweepSpan * cutoffHz);
    minHz = std::max(lowestHz, cutoffHz / sweepSpan);
    logRange = std::log10(maxHz / minHz);
    lfo.setRate(rateHz);
    lfo.amplitude = depth;
}

void SweptFilterModule::process(double& left, double& right)
{
    processRun(&left, &right, 1);
}

void SweptFilterModule::processRun(double* left, double* right, int32_t frames)
{
    // The frequency buffer holds 64 frames; frames past that are left untouched.
    frames = std::clamp(frames, 0, maxRunFrames);
    alignas(16) double frequencyHz[maxRunFrames];
    // LFO values are read one at a time, then converted to Hz in place before the filter sweeps
    // through them.
    for (int32_t i = 0; i < frames; ++i)
        frequencyHz[i] = lfo.read();
    sweep(frequencyHz, frames);
    filter.processSweep(frequencyHz, q, left, right, frames);
}

void SweptFilterModule::sweep(double* lfoValues, int32_t frames) const
{
    if (!logSweep)
    {
        // Linear sweep: minHz 100, maxHz 10000 and v = 0.5 give 5050 Hz.
        for (int32_t i = 0; i < frames; ++i)
            lfoValues[i] = minHz + (maxHz - minHz) * lfoValues[i];
        return;
    }
    // 10^(v * logRange) through exp: the same value to a few ulp at a fraction of the cost.
    const auto toHz = [this](__m128d v)
    {
        // minHz * 10^(v logRange): minHz 100, logRange 2 and v = 0.5 give 1000 Hz.
        return _mm_set1_pd(minHz) *
               FastMath::expPair(v * _mm_set1_pd(logRange) * _mm_set1_pd(std::numbers::ln10));
    };
    int32_t i = 0;
    for (; i + 1 < frames; i += 2)
        _mm_store_pd(lfoValues + i, toHz(_mm_load_pd(lfoValues + i)));
    // An odd count leaves one value, converted alone in the low lane.
    if (i < frames)
        lfoValues[i] = _mm_cvtsd_f64(toHz(_mm_set_sd(lfoValues[i])));
}

} // namespace ZarnikCore
