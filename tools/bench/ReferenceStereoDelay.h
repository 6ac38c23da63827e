// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

// The least any stereo echo can cost: two double delay lines with an integer delay,
// feedback and a dry/wet mix, nothing else. The benchmark measures it beside the delay.
class ReferenceStereoDelay
{
public:
    void prepare(int32_t sampleRate, double bufferSeconds);
    void configure(int32_t delaySamples, double feedback, double dryGain, double wetGain);
    void process(const float* const* inputs, float* const* outputs, int32_t frames);

private:
    std::vector<double> left;
    std::vector<double> right;
    int32_t size = 0;
    int32_t writeIndex = 0;
    int32_t delay = 1;
    double feedback = 0.0;
    double dryGain = 1.0;
    double wetGain = 0.0;
};
