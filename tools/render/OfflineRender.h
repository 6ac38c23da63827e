// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tools/render/AudioBuffer.h"
#include "tools/render/Renderer.h"

#include <cstdint>
#include <functional>
#include <string>

// Feeds a whole input, followed by silence, through a started renderer block by block and
// collects the stereo output. A mono input feeds both channels.
class OfflineRender
{
public:
    using Progress = std::function<void(int64_t framesDone, int64_t framesTotal)>;

    static bool run(Renderer& renderer, const AudioBuffer& input, int64_t tailFrames,
                    int32_t blockFrames, AudioBuffer& output, std::string& error,
                    const Progress& progress = {});
};
