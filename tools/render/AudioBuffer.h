// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

// Planar audio held in memory: one vector of samples per channel, all of equal length.
struct AudioBuffer
{
    int32_t sampleRate = 48000;
    std::vector<std::vector<float>> channels;

    int64_t frameCount() const
    {
        return channels.empty() ? 0 : static_cast<int64_t>(channels.front().size());
    }
    int32_t channelCount() const { return static_cast<int32_t>(channels.size()); }
};
