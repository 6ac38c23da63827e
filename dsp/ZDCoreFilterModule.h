// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace ZarnikCore
{

// A stereo filter: two independent channels sharing one set of coefficients.
class ZDCoreFilterModule
{
public:
    virtual ~ZDCoreFilterModule() = default;

    // Clears the running state of both channels; the coefficients stay. Returns 0.
    virtual int32_t reset() = 0;
    virtual void setParameters(double frequencyHz, double q, double gain) = 0;
    virtual double processLeft(double x) = 0;
    virtual double processRight(double x) = 0;
};

} // namespace ZarnikCore
