// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/render/SignalGenerator.h"

#include "tools/common/TextNumber.h"

#include <cmath>
#include <numbers>
#include <random>

namespace
{
constexpr std::string_view sinePrefix = "sine:";

void fillSine(AudioBuffer& buffer, double frequencyHz)
{
    // The phase advances by 2·pi·f/rate per frame, so 440 Hz at 48000 Hz gives about 0.0576
    // radians per sample. Every channel starts at phase zero, so both channels carry the same
    // sine.
    const double phaseStep = 2.0 * std::numbers::pi * frequencyHz / buffer.sampleRate;
    for (auto& channel : buffer.channels)
        for (size_t i = 0; i < channel.size(); ++i)
            channel[i] = SignalGenerator::toneAmplitude *
                         static_cast<float>(std::sin(phaseStep * static_cast<double>(i)));
}

void fillNoise(AudioBuffer& buffer)
{
    // A new generator with the fixed seed on each call gives the same noise every time. The
    // channels are filled in order from one continuing sequence, so left and right differ.
    std::mt19937 generator(SignalGenerator::noiseSeed);
    std::uniform_real_distribution<float> distribution(-SignalGenerator::toneAmplitude,
                                                       SignalGenerator::toneAmplitude);
    for (auto& channel : buffer.channels)
        for (auto& sample : channel)
            sample = distribution(generator);
}
} // namespace

bool SignalGenerator::parse(std::string_view text, SignalSpec& spec, std::string& error)
{
    // The three plain names must match exactly, so "Impulse" or "noise " falls through to the
    // unknown-signal error.
    if (text == "impulse" || text == "noise" || text == "silence")
    {
        spec.kind = text == "impulse" ? SignalKind::impulse
                    : text == "noise" ? SignalKind::noise
                                      : SignalKind::silence;
        return true;
    }
    if (text.starts_with(sinePrefix))
    {
        double frequencyHz = 0.0;
        // The text after "sine:" must read as a number above zero, so "sine:0" and "sine:-5" are
        // rejected.
        if (!TextNumber::parseDouble(text.substr(sinePrefix.size()), frequencyHz) ||
            frequencyHz <= 0.0)
        {
            error = "sine frequency must be a positive number of Hz, as in sine:440";
            return false;
        }
        // Only the sine branch writes frequencyHz. The other kinds leave the frequency the spec
        // already held.
        spec = {SignalKind::sine, frequencyHz};
        return true;
    }
    error = "unknown signal \"" + std::string(text) + "\" (use impulse, sine:HZ, noise or silence)";
    return false;
}

AudioBuffer SignalGenerator::generate(const SignalSpec& spec, double seconds, int32_t sampleRate)
{
    AudioBuffer buffer;
    buffer.sampleRate = sampleRate;
    // The length rounds to the nearest frame: 0.5 s at 44100 Hz gives 22050 frames. Durations that
    // round to zero give empty channels.
    const auto frames = static_cast<size_t>(std::llround(seconds * sampleRate));
    buffer.channels.assign(2, std::vector<float>(frames, 0.0f));
    switch (spec.kind)
    {
    case SignalKind::impulse:
        // The impulse is one full-scale sample at frame 0 of each channel. The empty check keeps
        // front() from being called on a zero-length channel.
        for (auto& channel : buffer.channels)
            if (!channel.empty())
                channel.front() = 1.0f;
        break;
    case SignalKind::sine:
        fillSine(buffer, spec.frequencyHz);
        break;
    case SignalKind::noise:
        fillNoise(buffer);
        break;
    case SignalKind::silence:
        break;
    }
    return buffer;
}
