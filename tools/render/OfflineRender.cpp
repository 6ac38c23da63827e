// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/render/OfflineRender.h"

#include <algorithm>
#include <array>

namespace
{
// Copies frames [start, start + count) of a channel, or silence past its end.
void copyInput(const std::vector<float>& channel, int64_t start, int32_t count, float* block)
{
    // The frames left in the channel, clamped to 0..count: a 100-frame channel read from 96 for 8
    // frames copies 4 and zeroes 4; a start past the end gives all silence.
    const auto available =
        std::clamp<int64_t>(static_cast<int64_t>(channel.size()) - start, 0, count);
    if (available > 0)
        std::copy_n(channel.begin() + start, available, block);
    std::fill(block + available, block + count, 0.0f);
}
} // namespace

bool OfflineRender::run(Renderer& renderer, const AudioBuffer& input, int64_t tailFrames,
                        int32_t blockFrames, AudioBuffer& output, std::string& error,
                        const Progress& progress)
{
    if (input.channels.empty() || input.channels.size() > 2 || blockFrames < 1)
    {
        error = "the input must have one or two channels";
        return false;
    }
    // The tail frames follow the input as silence.
    const int64_t totalFrames = input.frameCount() + tailFrames;
    output.sampleRate = input.sampleRate;
    // The output is always two zeroed channels sized for input plus tail.
    output.channels.assign(2, std::vector<float>(static_cast<size_t>(totalFrames), 0.0f));
    const auto& inputLeft = input.channels.front();
    // For a mono input front and back are the same channel, so it feeds both inputs.
    const auto& inputRight = input.channels.back();
    std::array<std::vector<float>, 2> inBlock{std::vector<float>(static_cast<size_t>(blockFrames)),
                                              std::vector<float>(static_cast<size_t>(blockFrames))};
    std::array<float*, 2> inputs{inBlock[0].data(), inBlock[1].data()};
    // Blocks are full except the last: 1000 frames in 256-frame blocks end with one of 232.
    for (int64_t start = 0; start < totalFrames; start += blockFrames)
    {
        const auto frames =
            static_cast<int32_t>(std::min<int64_t>(blockFrames, totalFrames - start));
        copyInput(inputLeft, start, frames, inputs[0]);
        copyInput(inputRight, start, frames, inputs[1]);
        // The renderer writes straight into the output at this block's offset.
        std::array<float*, 2> outputs{output.channels[0].data() + start,
                                      output.channels[1].data() + start};
        if (!renderer.process(inputs.data(), outputs.data(), frames))
        {
            error = "the plug-in failed to process a block";
            return false;
        }
        // Reports the frames done after each block, ending at the total.
        if (progress)
            progress(start + frames, totalFrames);
    }
    return true;
}
