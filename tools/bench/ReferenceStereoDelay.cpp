// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/bench/ReferenceStereoDelay.h"

#include <algorithm>
#include <cmath>

void ReferenceStereoDelay::prepare(int32_t sampleRate, double bufferSeconds)
{
    // At least 2 samples, so a delay of 1 always fits. main asks for 8 s, giving 384000 samples
    // per channel.
    size = std::max<int32_t>(2, static_cast<int32_t>(std::lround(sampleRate * bufferSeconds)));
    left.assign(static_cast<size_t>(size), 0.0);
    right.assign(static_cast<size_t>(size), 0.0);
    writeIndex = 0;
}

void ReferenceStereoDelay::configure(int32_t delaySamples, double feedbackFactor, double dry,
                                     double wet)
{
    // Clamped to [1, size - 1], so the read never lands on the slot being written. Before prepare,
    // size is 0 and the delay becomes 1.
    delay = std::clamp<int32_t>(delaySamples, 1, std::max<int32_t>(1, size - 1));
    feedback = feedbackFactor;
    dryGain = dry;
    wetGain = wet;
}

void ReferenceStereoDelay::process(const float* const* inputs, float* const* outputs,
                                   int32_t frames)
{
    for (int32_t i = 0; i < frames; ++i)
    {
        // Reading before writing gives the sample from exactly delay frames ago. For example,
        // writeIndex 10 with delay 48000 and size 384000 reads index 336010.
        int32_t readIndex = writeIndex - delay;
        if (readIndex < 0)
            readIndex += size;
        const double echoL = left[static_cast<size_t>(readIndex)];
        const double echoR = right[static_cast<size_t>(readIndex)];
        const double inL = inputs[0][i];
        const double inR = inputs[1][i];
        // Feedback goes into the line, so each repeat is scaled by the factor once more: at 0.25
        // the second echo is 1/16 of the input.
        left[static_cast<size_t>(writeIndex)] = inL + feedback * echoL;
        right[static_cast<size_t>(writeIndex)] = inR + feedback * echoR;
        if (++writeIndex == size)
            writeIndex = 0;
        // The output takes the echo read before this frame's write, not the new line value.
        outputs[0][i] = static_cast<float>(dryGain * inL + wetGain * echoL);
        outputs[1][i] = static_cast<float>(dryGain * inR + wetGain * echoR);
    }
}
