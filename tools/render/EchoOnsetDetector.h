// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Finds where bursts of sound begin in one channel, and from that where the echoes of a
// short input (an impulse or a brief burst) fall in the rendered output.
//
// The channel is cut into hops of half a millisecond; a hop starts a burst when its peak is
// at least 12 dB above every hop of the preceding 20 ms and not more than 80 dB below the
// channel's peak. The onset is then the first sample of that hop that stands out from what
// came before (twice the preceding peak, or the floor after silence).
class EchoOnsetDetector
{
public:
    explicit EchoOnsetDetector(int32_t sampleRate);

    std::vector<int64_t> findOnsets(std::span<const float> samples) const;

    // Onsets of the output that are not onsets of the input, in milliseconds after the
    // input's first onset; at most maxCount of them. Empty when the input has no onset.
    std::vector<double> echoTimesMs(std::span<const float> input, std::span<const float> output,
                                    size_t maxCount) const;

private:
    std::vector<float> hopPeaks(std::span<const float> samples) const;
    int64_t refineOnset(std::span<const float> samples, size_t hop, float background) const;

    int32_t sampleRate;
    size_t hopFrames;
    size_t lookbackHops;
};
