// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

struct CaseTiming
{
    std::string name;
    double nsPerFrame = 0.0;
};

// The closing table of murmex-bench: cost per stereo frame, how many times faster than real
// time at the benchmark's sample rate, and the cost relative to the reference delay.
class BenchmarkTable
{
public:
    static std::string format(const std::vector<CaseTiming>& timings, int32_t sampleRate);
    static double realTimeFactor(double nsPerFrame, int32_t sampleRate);
};
