// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/PhaserStage.h"

#include <cmath>

namespace ZarnikCore
{

void PhaserStage::prepare(double fs)
{
    sampleRate = fs;
    x1[0] = x1[1] = y1[0] = y1[1] = 0.0;
    // Cached so that coefficientsAt turns a frequency into the angle pi f / fs with one
    // multiplication.
    piOverFs = std::numbers::pi / fs;
}

void PhaserStage::setRange(double lowHz, double highHz)
{
    minHz = lowHz;
    maxHz = highHz;
    logRange = std::log10(highHz / lowHz);
}

} // namespace ZarnikCore
