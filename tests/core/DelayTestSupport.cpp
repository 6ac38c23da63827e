// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/core/DelayTestSupport.h"

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

// Sets the sample rate after initialize() and before prepareToProcess(), so preparation sees the
// requested rate and not whatever initialize() left.
std::unique_ptr<StereoDelayPlugIn> makePreparedDelay(int32_t sampleRate)
{
    auto plugIn = std::make_unique<StereoDelayPlugIn>();
    plugIn->initialize();
    plugIn->sampleRate = sampleRate;
    plugIn->prepareToProcess();
    return plugIn;
}

uint32_t positionOf(const StereoDelayPlugIn& plugIn, uint32_t controlId)
{
    const ControlRecord* control = plugIn.findControlById(static_cast<int32_t>(controlId));
    EXPECT_NE(control, nullptr) << "no control with id " << controlId;
    // For an unknown id this records a non-fatal failure and returns controlCount, one past the
    // last valid position, so the test goes on and reports the bad id.
    return control ? static_cast<uint32_t>(control->uiIndex) : plugIn.controlCount;
}

void setControl(StereoDelayPlugIn& plugIn, uint32_t controlId, float plain,
                ControlNotification notification)
{
    // Controls are addressed by their position (uiIndex) and not by id, so every write goes
    // through positionOf first.
    plugIn.setControlValue(positionOf(plugIn, controlId), plain, notification);
}

float controlValue(const StereoDelayPlugIn& plugIn, uint32_t controlId)
{
    return plugIn.getControlValue(positionOf(plugIn, controlId));
}

void reportHostTempo(StereoDelayPlugIn& plugIn, double bpm)
{
    HostTimeInfo time;
    time.tempo = bpm;
    HostMessage msg;
    // The message holds a pointer to the local time info, which is only valid for the duration of
    // the hostMessage call.
    msg.timeInfo = &time;
    plugIn.hostMessage(kHostMessageTimeInfo, &msg);
    // One frame of silence per channel; the output is thrown away, since only the block's reaction
    // to the tempo matters.
    StereoBuffers silence{{0.0f}, {0.0f}};
    render(plugIn, silence);
}

StereoBuffers impulse(size_t frames, float height)
{
    StereoBuffers buffers{std::vector<float>(frames), std::vector<float>(frames)};
    // Every frame is zero except frame 0 on both channels, so frames must be at least 1.
    buffers.left[0] = buffers.right[0] = height;
    return buffers;
}

StereoBuffers render(StereoDelayPlugIn& plugIn, const StereoBuffers& input, uint32_t blockFrames)
{
    StereoBuffers output{std::vector<float>(input.left.size()),
                         std::vector<float>(input.right.size())};
    // Splits the input into blocks of blockFrames with a shorter last block: 1000 frames at 512
    // run as 512 then 488; blockFrames must be non-zero, and the right channel must be as long as
    // the left.
    for (size_t start = 0; start < input.left.size(); start += blockFrames)
    {
        const auto frames =
            static_cast<uint32_t>(std::min<size_t>(blockFrames, input.left.size() - start));
        float* inputs[] = {const_cast<float*>(input.left.data() + start),
                           const_cast<float*>(input.right.data() + start)};
        // Output pointers use the same offsets as the inputs, so output frame i lines up with
        // input frame i.
        float* outputs[] = {output.left.data() + start, output.right.data() + start};
        plugIn.processBuffers(inputs, outputs, 2, frames);
    }
    return output;
}
