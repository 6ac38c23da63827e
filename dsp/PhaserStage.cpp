// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/PhaserStage.h"

#include <cmath>
#include <numbers>

namespace ZarnikCore
{

namespace
{
// Angles at or beyond a quarter turn would put tan at or past its pole.
constexpr double quarterTurn = std::numbers::pi / 2.0;
constexpr double limitedAngle = 1.5393804002589986; // 0.98 * pi / 2
} // namespace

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

void PhaserStage::setFrequency(double frequencyHz)
{
    double a = frequencyHz * piOverFs;
    if (a >= quarterTurn)
        a = limitedAngle;
    const double t = std::tan(a);
    coefficient = (1.0 - t) / (1.0 + t);
}

} // namespace ZarnikCore
