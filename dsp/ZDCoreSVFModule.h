// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dsp/Trapezoidal.h"
#include "dsp/ZDCoreFilterModule.h"

#include <cstdint>
#include <numbers>

namespace ZarnikCore
{

// Stereo state-variable filter of up to five cascaded two-pole stages.
class ZDCoreSVFModule final : public ZDCoreFilterModule
{
public:
    static constexpr int32_t maxStages = 5;

    double sampleRate = 44100.0;
    double nyquist = 22050.0;
    double maxFrequency = 0.95 * 22050.0; // highest frequency the coefficients are computed for
    int32_t filterType = FilterResponse::lowPass; // a FilterResponse code; others give silence
    int32_t stageCount = 1;
    int32_t filterOrder = 2; // informational
    Trapezoidal leftStages[maxStages];
    Trapezoidal rightStages[maxStages];

    // Sets sampleRate, nyquist = fs / 2 and maxFrequency = 0.95 * nyquist.
    void setSampleRate(double fs);

    int32_t reset() override;
    // The frequency is limited to maxFrequency: above Nyquist the stage would be unstable.
    // The gain argument has no meaning for this filter.
    void setParameters(double frequencyHz, double q, double gain) override;

    // Both channels of `frames` frames, the frequency set before each frame as
    // setParameters(frequencyHz[i], q, 0) sets it: the same samples, with the coefficients of
    // two frames computed at once.
    void processSweep(const double* frequencyHz, double q, double* left, double* right,
                      int32_t frames);

    double processLeft(double x) override { return processChannel(leftStages, x); }
    double processRight(double x) override { return processChannel(rightStages, x); }
    // Both channels at once, the left in the low lane; the same results as the two calls.
    __m128d processPair(__m128d x)
    {
        processPairRun(&x, 1);
        return x;
    }
    // processPair for `frames` pairs in turn, in place.
    void processPairRun(__m128d* x, int32_t frames)
    {
        for (int32_t i = 0; i < stageCount; ++i)
            leftStages[i].tickPairRun(x, frames, leftStages[i], rightStages[i], filterType);
    }

private:
    void filterFrame(double& left, double& right)
    {
        const __m128d y = processPair(_mm_set_pd(right, left));
        _mm_storel_pd(&left, y);
        _mm_storeh_pd(&right, y);
    }
    void copyCoefficientsToTheRight();

    // Set with the sample rate: the swept filters set their frequency every sample, and a
    // multiplication is quicker than a division.
    double piOverSampleRate = std::numbers::pi / 44100.0;

    double processChannel(Trapezoidal* stages, double x) const
    {
        for (int32_t i = 0; i < stageCount; ++i)
            x = stages[i].tick(x, filterType);
        return x;
    }
};

} // namespace ZarnikCore
