// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dsp/StereoChunk.h"
#include "dsp/WaveTableLFO.h"
#include "dsp/ZDCoreSVFModule.h"

#include <cstdint>

namespace ZarnikCore
{

// A state-variable filter whose cutoff an LFO sweeps between minHz and maxHz.
class SweptFilterModule
{
public:
    WaveTableLFO lfo;
    ZDCoreSVFModule filter;
    double minHz = 20.0;
    double maxHz = 20000.0;
    double q = 1.0;
    double gain = 0.0;     // handed to the filter, which ignores it
    double logRange = 3.0; // log10(maxHz / minHz)
    bool logSweep = true;

    SweptFilterModule();

    // Low-pass, two poles, q 2.0, unipolar sine LFO at 0.1 Hz, all at sample rate fs.
    void prepare(double fs);
    void setFilterType(int32_t filterType);
    // Sweeps two decades centred on cutoffHz at full depth, limited to 20 Hz..20 kHz.
    void configure(double cutoffHz, double rateHz, double depth);
    void process(double& left, double& right);
    // process on each of `frames` frames (at most maxRunFrames) in turn, with the same result.
    void processRun(double* left, double* right, int32_t frames);

    static constexpr int32_t maxRunFrames = StereoChunk::capacity;

private:
    // LFO values to frequencies, in place.
    void sweep(double* lfoValues, int32_t frames) const;
};

} // namespace ZarnikCore
