// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/render/OfflineRender.h"

#include <gtest/gtest.h>

namespace
{
// Delays the left channel by one sample and halves the right; records the block sizes.
class OneSampleDelayRenderer final : public Renderer
{
public:
    // It has no controls, so nothing is set on it before rendering.
    std::vector<ControlDescription> describeControls() const override { return {}; }
    bool start(const RenderSetup&, std::string&) override { return true; }
    // The left output lags the input by one sample through previousLeft. That value carries over
    // between calls, so a break between blocks would show up as a wrong sample at the block edge.
    // The right output is half the input.
    bool process(float** inputs, float** outputs, int32_t frames) override
    {
        blockSizes.push_back(frames);
        for (int32_t i = 0; i < frames; ++i)
        {
            outputs[0][i] = previousLeft;
            previousLeft = inputs[0][i];
            outputs[1][i] = 0.5f * inputs[1][i];
        }
        return true;
    }

    // The same number serves as both the plain and the normalized value.
    double plainFromNormalized(uint32_t, double normalized) const override { return normalized; }
    double normalizedFromPlain(uint32_t, double plainValue) const override { return plainValue; }

    // Holds one entry per process call, the frame count it was given.
    std::vector<int32_t> blockSizes;

private:
    float previousLeft = 0.0f;
};

// Every channel holds 1, 2, 3 and so on at 44100 Hz. Any output sample therefore shows which input
// frame it came from.
AudioBuffer countingInput(int32_t channels, int32_t frames)
{
    AudioBuffer input;
    input.sampleRate = 44100;
    input.channels.assign(static_cast<size_t>(channels),
                          std::vector<float>(static_cast<size_t>(frames)));
    for (int32_t i = 0; i < frames; ++i)
        for (auto& channel : input.channels)
            channel[static_cast<size_t>(i)] = static_cast<float>(i + 1);
    return input;
}

// 1000 input frames plus a 300-frame tail, in blocks of 512, make 1300 frames in three calls of
// 512, 512 and 276. The progress callback must see a total of 1300 every time and a done count
// that only rises, ending at 1300.
TEST(OfflineRender, RunsInputAndTailInBlocksThroughTheRenderer)
{
    OneSampleDelayRenderer renderer;
    const AudioBuffer input = countingInput(2, 1000);
    AudioBuffer output;
    std::string error;
    int64_t lastDone = 0;
    ASSERT_TRUE(OfflineRender::run(renderer, input, 300, 512, output, error,
                                   [&](int64_t done, int64_t total)
                                   {
                                       EXPECT_EQ(total, 1300);
                                       EXPECT_GT(done, lastDone);
                                       lastDone = done;
                                   }))
        << error;
    EXPECT_EQ(lastDone, 1300);
    EXPECT_EQ(renderer.blockSizes, (std::vector<int32_t>{512, 512, 276}));
    EXPECT_EQ(output.sampleRate, 44100);
    ASSERT_EQ(output.channelCount(), 2);
    ASSERT_EQ(output.frameCount(), 1300);
    EXPECT_EQ(output.channels[0][0], 0.0f);
    // Frame 512 holds input frame 511, whose value is 512. It was carried from the first block
    // into the second.
    EXPECT_EQ(output.channels[0][512], 512.0f); // continuity across blocks
    EXPECT_EQ(output.channels[0][1000], 1000.0f);
    // Frame 1000 still holds the last input value through the one-sample lag. From 1001 on, the
    // renderer is given only the silent tail.
    EXPECT_EQ(output.channels[0][1001], 0.0f); // the tail is silence
    // The right channel shows half of the last input, 1000, at frame 999. Frame 1000 already falls
    // in the tail.
    EXPECT_EQ(output.channels[1][999], 500.0f);
    EXPECT_EQ(output.channels[1][1000], 0.0f);
}

// The single channel is given to both inputs of the renderer. The right output is half the mono
// signal, and the left lags it by one sample, so frame 99 holds 99.
TEST(OfflineRender, MonoInputFeedsBothChannels)
{
    OneSampleDelayRenderer renderer;
    AudioBuffer output;
    std::string error;
    ASSERT_TRUE(OfflineRender::run(renderer, countingInput(1, 100), 0, 64, output, error)) << error;
    for (int64_t i = 0; i < 100; ++i)
        EXPECT_EQ(output.channels[1][static_cast<size_t>(i)], 0.5f * static_cast<float>(i + 1));
    EXPECT_EQ(output.channels[0][99], 99.0f);
}

// Three channels are refused with a message before any block reaches the renderer.
TEST(OfflineRender, RefusesInputsOfMoreThanTwoChannels)
{
    OneSampleDelayRenderer renderer;
    AudioBuffer output;
    std::string error;
    EXPECT_FALSE(OfflineRender::run(renderer, countingInput(3, 10), 0, 64, output, error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(renderer.blockSizes.empty());
}
} // namespace
