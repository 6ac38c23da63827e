// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string>

// Peak and RMS level of one channel in dBFS (minus infinity for digital silence).
struct SignalLevels
{
    double peakDb = 0.0;
    double rmsDb = 0.0;

    static SignalLevels measure(std::span<const float> samples);
    // "-6.02" or "-inf", for printing levels.
    static std::string formatDb(double levelDb);
};
