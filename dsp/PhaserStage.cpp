// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/PhaserStage.h"

#include <cmath>

namespace ZarnikCore
{

void PhaserStage::prepare(double fs)
{
    sampleRate = fs;
    x1Left = y1Left = x1Right = y1Right = 0.0;
    piOverFs = std::numbers::pi / fs;
}

void PhaserStage::setRange(double lowHz, double highHz)
{
    minHz = lowHz;
    maxHz = highHz;
    logRange = std::log10(highHz / lowHz);
}

} // namespace ZarnikCore
