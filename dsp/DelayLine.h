// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

namespace ZarnikCore
{

// Circular delay buffer with feedback, used by the echo lines, the chorus and the diffusion
// allpasses. The delay is whole samples plus an optional linear interpolation toward one more
// sample. Storage is allocated only while preparing; stepping never allocates.
class DelayLine
{
public:
    DelayLine() = default;
    virtual ~DelayLine() = default;
    DelayLine(const DelayLine&) = delete;
    DelayLine& operator=(const DelayLine&) = delete;

    double delaySamples = 0.0;
    double feedback = 0.0;
    double* buffer = nullptr;
    int32_t readIndex = 0;
    int32_t writeIndex = 0;
    int32_t size = 0;
    // Ping-pong: the buffer records input + crossInput instead of input + feedback.
    bool crossInputMode = false;
    double crossInput = 0.0;
    // Feedback taken from filteredSample (supplied by the owner) instead of the line output.
    bool useFilteredFeedback = false;
    double filteredSample = 0.0;
    bool interpolate = true;
    // The delayed sample the next step outputs.
    double pending = 0.0;
    // Mean square of the delayed signal, written by the owner; the runaway guard lowers a
    // feedback above 1 while this is at or above full scale (0 dB).
    double echoMeanSquare = 0.0;

    // Replaces the buffer by a zeroed one of `samples` entries with both indices at 0.
    void allocate(int32_t samples);
    // Zeroes the buffer and the indices and re-applies the current delay.
    virtual void clear();
    // Limited to 0 .. size - 1 so that every read stays inside the buffer.
    virtual void setDelaySamples(double d);
    double step(double input, double altInput, bool useAlt);
    // The echo level in dB (RMS), -120 for silence.
    double echoLevelDb() const;

protected:
    int32_t wrappedBehind(int32_t index, int32_t distance) const;

private:
    std::vector<double> storage;
    int32_t wholeDelay = 0;
    double fraction = 0.0;
};

} // namespace ZarnikCore
