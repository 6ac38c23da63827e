// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dsp/DelayLine.h"
#include "dsp/WaveTableLFO.h"

namespace ZarnikCore
{

// Two modulated short delays whose times move a quarter cycle apart.
class ChorusModule
{
public:
    WaveTableLFO lfo;
    DelayLine lineLeft;
    DelayLine lineRight;
    double minDelaySamples = 0.0;
    double maxDelaySamples = 0.0;
    double wetGain = 0.7;
    double dryGain = 0.7;

    ChorusModule();

    // Allocates the lines; the only place this module allocates.
    void prepare(double fs, double minDelayMs, double maxDelayMs);
    void configure(double rateHz, double depth);
    void process(double& left, double& right);
};

} // namespace ZarnikCore
