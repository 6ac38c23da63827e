// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dsp/AllpassLine.h"

#include <cstdint>

namespace ZarnikCore
{

// Nested allpass per channel: an outer allpass whose loop runs through five inner ones.
// Smears each echo into a dense cloud without colouring its spectrum.
class DiffusionNetwork
{
public:
    static constexpr int32_t innerCount = 5;

    AllpassLine innerLeft[innerCount];
    AllpassLine outerLeft;
    AllpassLine innerRight[innerCount];
    AllpassLine outerRight;
    double sampleRate = 44100.0;
    double amount = 0.0; // 0 dry .. 1 fully diffused
    int32_t innerLengths[innerCount] = {};
    int32_t outerLength = 0;

    // Allocates and clears every line for fs; the only place this network allocates.
    void prepare(double fs);
    void clear();
    void process(double inL, double inR, double* outL, double* outR);
    // Processes `frames` frames in place, frame by frame as process() does: the same samples.
    void processRun(double* left, double* right, int32_t frames);

private:
    static constexpr int32_t blockFrames = 64;

    void diffuseBlock(double* left, double* right, int32_t frames);
};

} // namespace ZarnikCore
