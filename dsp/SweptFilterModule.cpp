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
    filter.filterType = 0;
    filter.stageCount = 1;
    filter.filterOrder = 1;
    filter.reset();
}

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
    maxHz = std::min(highestHz, sweepSpan * cutoffHz);
    minHz = std::max(lowestHz, cutoffHz / sweepSpan);
    logRange = std::log10(maxHz / minHz);
    lfo.setRate(rateHz);
    lfo.amplitude = depth;
}

void SweptFilterModule::process(double& left, double& right)
{
    const double v = lfo.read();
    // 10^(v * logRange) through exp: the same value to a few ulp at a fraction of the cost.
    const double frequencyHz = logSweep ? minHz * FastMath::exp(v * logRange * std::numbers::ln10)
                                        : minHz + (maxHz - minHz) * v;
    filter.setParameters(frequencyHz, q, gain);
    const __m128d filtered = filter.processPair(_mm_set_pd(right, left));
    _mm_storel_pd(&left, filtered);
    _mm_storeh_pd(&right, filtered);
}

} // namespace ZarnikCore
