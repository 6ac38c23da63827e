// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/DelayLine.h"

#include <algorithm>
#include <cmath>

namespace ZarnikCore
{

namespace
{
// Reported when the mean square is zero or less (or NaN), where log10 has no finite value.
constexpr double silenceDb = -120.0;
} // namespace

void DelayLine::allocate(int32_t samples)
{
    // A negative size counts as zero; the buffer pointer then stays null, and step passes its
    // input through below one sample of delay and outputs 0 otherwise.
    storage.assign(static_cast<size_t>(std::max(samples, 0)), 0.0);
    size = static_cast<int32_t>(storage.size());
    buffer = size > 0 ? storage.data() : nullptr;
    writeIndex = 0;
    readIndex = 0;
    pending = 0.0;
    // Re-applying the delay clamps it to the new size minus one and puts the read index behind
    // write index 0.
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

double DelayLine::echoLevelDb() const
{
    // The mean square in dB is the RMS level: 0.01 gives -20 dB.
    return echoMeanSquare > 0.0 ? 10.0 * std::log10(echoMeanSquare) : silenceDb;
}

} // namespace ZarnikCore
