// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tools/render/AudioBuffer.h"

#include <cstdint>
#include <string>
#include <string_view>

enum class SignalKind
{
    impulse,
    sine,
    noise,
    silence
};

struct SignalSpec
{
    SignalKind kind = SignalKind::impulse;
    double frequencyHz = 0.0;
};

// Test signals for rendering without an input file; always stereo.
class SignalGenerator
{
public:
    // Reads "impulse", "sine:HZ", "noise" or "silence".
    static bool parse(std::string_view text, SignalSpec& spec, std::string& error);
    static AudioBuffer generate(const SignalSpec& spec, double seconds, int32_t sampleRate);

    // Sine and noise peak at -6 dBFS so that echoes added to them stay below full scale.
    static constexpr float toneAmplitude = 0.5f;
    // Fixed so that renders of "noise" are repeatable.
    static constexpr uint32_t noiseSeed = 0x4d75726dU;
};
