// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/render/RenderSummary.h"

#include "tools/render/EchoOnsetDetector.h"
#include "tools/render/SignalLevels.h"

#include <array>
#include <cstdio>

namespace
{
constexpr std::array<const char*, 2> channelNames{"L", "R"};

// Adds one "peak / RMS" segment per channel after the label, for at most two channels, since
// channelNames holds only L and R. A buffer with no channels gives just the label and a newline.
std::string levelLine(const char* label, const AudioBuffer& buffer)
{
    std::string line = label;
    for (size_t channel = 0; channel < buffer.channels.size() && channel < 2; ++channel)
    {
        const auto levels = SignalLevels::measure(buffer.channels[channel]);
        char text[96];
        std::snprintf(text, sizeof(text), "  %s: peak %8s dBFS  RMS %8s dBFS",
                      channelNames[channel], SignalLevels::formatDb(levels.peakDb).c_str(),
                      SignalLevels::formatDb(levels.rmsDb).c_str());
        line += text;
    }
    return line + "\n";
}

// A mono input reached both channels of the plug-in, so both output channels echo it.
const std::vector<float>& inputChannel(const AudioBuffer& input, size_t channel)
{
    // std::min clamps the index to the last input channel, so output channel 1 of a one-channel
    // input is compared against input channel 0. This needs at least one input channel, which
    // format checks before any echoLine call.
    return input.channels[std::min(channel, input.channels.size() - 1)];
}

std::string echoLine(const AudioBuffer& input, const AudioBuffer& output, size_t channel)
{
    // Onsets are searched at the output's sample rate, and at most echoesShown (6) onset times are
    // asked for per channel.
    const EchoOnsetDetector detector(output.sampleRate);
    const auto times = detector.echoTimesMs(inputChannel(input, channel), output.channels[channel],
                                            RenderSummary::echoesShown);
    std::string line = std::string("  ") + channelNames[channel] + ":";
    if (times.empty())
        return line + " none found\n";
    for (const double ms : times)
    {
        char text[24];
        std::snprintf(text, sizeof(text), " %8.1f", ms);
        line += text;
    }
    return line + "\n";
}
} // namespace

std::string RenderSummary::format(const AudioBuffer& input, const AudioBuffer& output)
{
    char header[128];
    // The duration is frames divided by sample rate: 96000 frames at 48000 Hz prints "rendered
    // 2.000 s".
    std::snprintf(header, sizeof(header), "rendered %.3f s at %d Hz (%lld frames)\n",
                  static_cast<double>(output.frameCount()) / output.sampleRate, output.sampleRate,
                  static_cast<long long>(output.frameCount()));
    std::string text = header;
    text += levelLine("input ", input);
    text += levelLine("output", output);
    // With no input channels there is nothing to measure echoes against, and inputChannel would
    // index an empty vector. So the report ends after the two level lines.
    if (input.channels.empty())
        return text;
    text += "first echo onsets, ms after the input starts:\n";
    for (size_t channel = 0; channel < output.channels.size() && channel < 2; ++channel)
        text += echoLine(input, output, channel);
    return text;
}
