// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/DelayLine.h"

#include <algorithm>
#include <cmath>

namespace ZarnikCore
{

namespace
{
constexpr double runawayFeedbackStep = 0.001;
constexpr double silenceDb = -120.0;
} // namespace

void DelayLine::allocate(int32_t samples)
{
    storage.assign(static_cast<size_t>(std::max(samples, 0)), 0.0);
    size = static_cast<int32_t>(storage.size());
    buffer = size > 0 ? storage.data() : nullptr;
    writeIndex = 0;
    readIndex = 0;
    pending = 0.0;
    setDelaySamples(delaySamples);
}

void DelayLine::clear()
{
    std::fill(storage.begin(), storage.end(), 0.0);
    writeIndex = 0;
    pending = 0.0;
    filteredSample = 0.0;
    crossInput = 0.0;
    setDelaySamples(delaySamples);
}

void DelayLine::setDelaySamples(double d)
{
    delaySamples = std::isnan(d) ? 0.0 : std::max(d, 0.0);
    if (size > 0)
        delaySamples = std::min(delaySamples, static_cast<double>(size - 1));
    else
        delaySamples = std::min(delaySamples, static_cast<double>(INT32_MAX));
    const double whole = std::floor(delaySamples);
    wholeDelay = static_cast<int32_t>(whole);
    fraction = delaySamples - whole;
    readIndex = wrappedBehind(writeIndex, wholeDelay);
}

int32_t DelayLine::wrappedBehind(int32_t index, int32_t distance) const
{
    const int32_t behind = index - distance;
    return behind < 0 ? behind + size : behind;
}

double DelayLine::step(double input, double altInput, bool useAlt)
{
    const double x = useAlt ? altInput : input;
    const bool passThrough = delaySamples < 1.0;
    const double output = passThrough ? x : pending;
    if (buffer != nullptr)
    {
        const double feedbackSource = useFilteredFeedback ? filteredSample : output;
        buffer[writeIndex] = crossInputMode ? x + crossInput : feedbackSource * feedback + x;
        if (++writeIndex >= size)
            writeIndex = 0;
        if (++readIndex >= size)
            readIndex = 0;
        if (passThrough)
            pending = x;
        else if (fraction != 0.0 && interpolate)
        {
            const int32_t older = readIndex == 0 ? size - 1 : readIndex - 1;
            pending = (1.0 - fraction) * buffer[readIndex] + fraction * buffer[older];
        }
        else
            pending = buffer[readIndex];
    }
    else
        pending = passThrough ? x : 0.0;
    if (feedback > 1.0 && echoMeanSquare >= 1.0)
        feedback -= runawayFeedbackStep;
    return output;
}

double DelayLine::echoLevelDb() const
{
    return echoMeanSquare > 0.0 ? 10.0 * std::log10(echoMeanSquare) : silenceDb;
}

} // namespace ZarnikCore
