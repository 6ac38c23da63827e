// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dsp/DelayLine.h"

#include <cstdint>

namespace ZarnikCore
{

// One echo line of the delay: a DelayLine plus reverse playback, which replays the most recent
// delay-length of the buffer backwards in back-to-back windows while the echoes last.
class EchoLine : public DelayLine
{
public:
    int32_t reverseQuietCount = 0;
    // The engine's input level (linear), which triggers reverse windows.
    double inputLevel = 0.0;
    double reverseFadeStep = 0.001;
    int32_t reverseReadIndex = 0;
    int32_t reverseStopIndex = 0;
    double reverseFade = 0.0;
    double reverseAmount = 0.0;
    bool reverseActive = false;
    double reverseTriggerLevel = 0.01;
    double reverseQuietLevel = 0.0031622776601683794; // 10^-2.5
    bool reverseRetrigger = true;
    bool reverseArmed = false;
    // Mean level (linear) of both lines' delayed signals; reverse ends when it stays quiet.
    double echoEnvelope = 0.0;

    // Also restarts the reverse window, so a gliding delay restarts it every sample.
    void setDelaySamples(double d) override;
    // Also ends any reverse playback.
    void clear() override;
    double processEcho(double input, double altInput, bool useAlt);

    void updateReverse();
    void advanceReverse();
    double reverseSample() const;

private:
    void startReverseWindow();
};

} // namespace ZarnikCore
