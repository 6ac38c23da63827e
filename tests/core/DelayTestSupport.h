// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/StereoDelayPlugIn.h"

// A delay plug-in prepared at `sampleRate` with the sleep threshold at its default.
std::unique_ptr<StereoDelayPlugIn> makePreparedDelay(int32_t sampleRate = 44100);

// Writes a plain value to the control with this id, as the host or a preset would.
void setControl(StereoDelayPlugIn& plugIn, uint32_t controlId, float plain,
                ControlNotification notification = ControlNotification::Now);
float controlValue(const StereoDelayPlugIn& plugIn, uint32_t controlId);
uint32_t positionOf(const StereoDelayPlugIn& plugIn, uint32_t controlId);

// Hands the host tempo over and runs one silent frame so that the block reaction takes place.
void reportHostTempo(StereoDelayPlugIn& plugIn, double bpm);

struct StereoBuffers
{
    std::vector<float> left;
    std::vector<float> right;
};

StereoBuffers impulse(size_t frames, float height = 1.0f);
// Processes `input` in host-sized blocks and returns the output.
StereoBuffers render(StereoDelayPlugIn& plugIn, const StereoBuffers& input,
                     uint32_t blockFrames = 512);
