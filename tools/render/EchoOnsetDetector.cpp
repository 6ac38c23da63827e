// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/render/EchoOnsetDetector.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
// Half a millisecond per hop, which is 24 frames at 48 kHz.
constexpr double hopSeconds = 0.0005;
// Long enough to span half a cycle of a 25 Hz tone, so that a tone's own waveform is not
// taken for new bursts; also the shortest spacing at which two onsets are told apart.
constexpr double lookbackSeconds = 0.020;
constexpr float riseFactor = 3.98f;          // 12 dB
constexpr float floorBelowPeak = 1.0e-4f;    // -80 dB
constexpr double sameOnsetToleranceMs = 1.0; // an output onset this close to an input one is dry
} // namespace

// Hops are at least one frame long and the look-back is rounded up to whole hops: at 48 kHz 24
// frames and ceil(960 / 24) = 40 hops, at 44.1 kHz 22 frames and ceil(882 / 22) = 41 hops.
EchoOnsetDetector::EchoOnsetDetector(int32_t rate)
    : sampleRate(rate),
      hopFrames(std::max<size_t>(1, static_cast<size_t>(std::lround(hopSeconds * rate)))),
      lookbackHops(static_cast<size_t>(std::ceil(lookbackSeconds * rate / hopFrames)))
{
}

std::vector<float> EchoOnsetDetector::hopPeaks(std::span<const float> samples) const
{
    // One peak per hop, rounding up so a partial last hop gets its own entry: 100 samples in
    // 24-frame hops give 5 peaks.
    std::vector<float> peaks((samples.size() + hopFrames - 1) / hopFrames, 0.0f);
    for (size_t i = 0; i < samples.size(); ++i)
        peaks[i / hopFrames] = std::max(peaks[i / hopFrames], std::fabs(samples[i]));
    return peaks;
}

int64_t EchoOnsetDetector::refineOnset(std::span<const float> samples, size_t hop,
                                       float background) const
{
    // Falls back to the hop's first frame when no sample exceeds the background.
    const size_t first = hop * hopFrames;
    const size_t end = std::min(samples.size(), first + hopFrames);
    for (size_t i = first; i < end; ++i)
        if (std::fabs(samples[i]) > background)
            return static_cast<int64_t>(i);
    return static_cast<int64_t>(first);
}

std::vector<int64_t> EchoOnsetDetector::findOnsets(std::span<const float> samples) const
{
    const std::vector<float> peaks = hopPeaks(samples);
    // A silent or empty channel gives a floor of 0, and since no peak exceeds it, no onsets.
    const float channelPeak = peaks.empty() ? 0.0f : *std::max_element(peaks.begin(), peaks.end());
    const float floor = channelPeak * floorBelowPeak;
    std::vector<int64_t> onsets;
    // After an onset the next look-back span is skipped, so onsets closer than 20 ms merge into
    // one.
    size_t nextAllowedHop = 0;
    for (size_t hop = 0; hop < peaks.size(); ++hop)
    {
        if (hop < nextAllowedHop || peaks[hop] <= floor)
            continue;
        const size_t from = hop > lookbackHops ? hop - lookbackHops : 0;
        // Hop 0 has no history, so any first hop above the floor counts as a rise.
        const float recent =
            hop == from ? 0.0f
                        : *std::max_element(peaks.begin() + static_cast<std::ptrdiff_t>(from),
                                            peaks.begin() + static_cast<std::ptrdiff_t>(hop));
        if (peaks[hop] < riseFactor * recent)
            continue;
        // The onset sample must beat twice the recent peak, or the floor when what came before was
        // quieter than that.
        onsets.push_back(refineOnset(samples, hop, std::max(floor, 2.0f * recent)));
        nextAllowedHop = hop + lookbackHops;
    }
    return onsets;
}

std::vector<double> EchoOnsetDetector::echoTimesMs(std::span<const float> input,
                                                   std::span<const float> output,
                                                   size_t maxCount) const
{
    const std::vector<int64_t> inputOnsets = findOnsets(input);
    if (inputOnsets.empty())
        return {};
    const double framesPerMs = sampleRate / 1000.0;
    // Times count from the first input onset: at 48 kHz, onsets at frames 1000 and 25000 give 500
    // ms.
    auto msAfterStart = [&](int64_t frame) { return (frame - inputOnsets.front()) / framesPerMs; };
    auto isDry = [&](int64_t frame)
    {
        return std::any_of(
            inputOnsets.begin(), inputOnsets.end(),
            [&](int64_t inputFrame)
            { return std::abs(frame - inputFrame) / framesPerMs <= sameOnsetToleranceMs; });
    };
    std::vector<double> times;
    for (const int64_t onset : findOnsets(output))
    {
        // With maxCount 0 nothing is returned.
        if (times.size() == maxCount)
            break;
        // Output onsets within 1 ms of any input onset, or no more than 1 ms after the first,
        // count as the dry sound and are skipped.
        if (msAfterStart(onset) > sameOnsetToleranceMs && !isDry(onset))
            times.push_back(msAfterStart(onset));
    }
    return times;
}
