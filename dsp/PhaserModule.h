// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dsp/PhaserStage.h"
#include "dsp/WaveTableLFO.h"
#include "dsp/ZDCoreSVFModule.h"

#include <cstdint>

namespace ZarnikCore
{

// Six (up to twelve) swept allpass stages with feedback, followed by a gentle low-pass.
class PhaserModule
{
public:
    static constexpr int32_t maxStages = 12;

    ZDCoreSVFModule filter; // 18 kHz low-pass on the wet path
    PhaserStage stages[maxStages];
    int32_t stageCount = 0;
    double feedbackAmount = 0.0;
    double feedbackLeft = 0.0;
    double feedbackRight = 0.0;
    double wetGain = 0.7;
    double dryGain = 0.7;
    WaveTableLFO lfo;
    bool logSweep = false;

    PhaserModule();

    void prepare(double fs, int32_t stages);
    // intensity 0..1 sets the feedback (0.9 at full intensity); depth 0..1 the LFO amplitude.
    void configure(double intensity, double rateHz, double depth);
    // Processes `frames` frames in place, frame by frame as process() does.
    void processRun(double* left, double* right, int32_t frames);
    void process(double& left, double& right) { processRun(&left, &right, 1); }

private:
    // Frames whose coefficients are computed ahead of the allpass chain (an even number).
    static constexpr int32_t blockFrames = 64;
    using BlockCoefficients = double[maxStages][blockFrames];

    void processBlock(double* left, double* right, int32_t frames);
    // Each stage's coefficient for each frame, from the LFO values (frames rounded up to an
    // even number must fit in values).
    void sweepCoefficients(const double* lfoValues, BlockCoefficients& coefficients,
                           int32_t frames) const;
};

} // namespace ZarnikCore
