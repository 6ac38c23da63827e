// SPDX-License-Identifier: GPL-3.0-or-later
// The engine runs a block stage by stage in short chunks; processing one frame per call runs
// every stage on each frame in turn. Both must give the same samples, bit for bit, whatever
// the settings and wherever the block boundaries fall.
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/DelayControlIds.h"
#include "tests/core/DelayTestSupport.h"

namespace
{
constexpr size_t burstFrames = 9000;
constexpr size_t gapFrames = 14000; // longer than any quiet period used here

// Noise bursts of falling loudness with silence between them, so that sleep, reverse windows
// and the gate start and stop inside blocks.
StereoBuffers burstsWithGaps()
{
    std::mt19937 generator(7);
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
    StereoBuffers signal;
    for (const float loudness : {0.8f, 0.05f, 0.3f})
    {
        for (size_t i = 0; i < burstFrames; ++i)
        {
            signal.left.push_back(loudness * uniform(generator));
            signal.right.push_back(loudness * uniform(generator));
        }
        signal.left.resize(signal.left.size() + gapFrames, 0.0f);
        signal.right.resize(signal.right.size() + gapFrames, 0.0f);
    }
    return signal;
}

using Settings = std::vector<std::pair<uint32_t, float>>;

struct Case
{
    std::string name;
    Settings settings;
    bool endsAsleep = false; // the settings let it fall asleep in the last gap
};

const Settings modulation(float effect)
{
    return {{kModPowerId, 1}, {kModEffectId, effect}, {kModDepthId, 100}, {kModRateId, 3}};
}

std::vector<Case> cases()
{
    std::vector<Case> all = {
        {"default", {}},
        {"short delays", {{kDelayLeftId, 45}, {kLinkDelayId, 0}, {kDelayRightId, 70}}},
        {"no delay", {{kDelayLeftId, 0}, {kFeedbackLeftId, 60}}},
        {"feedback cuts", {{kHighCutId, 1500}, {kLowCutId, 300}, {kDelayLeftId, 30}}},
        {"ping-pong", {{kOutputModeId, 2}, {kDelayLeftId, 40}, {kFeedbackLeftId, 80}}},
        {"ping-pong cut", {{kOutputModeId, 2}, {kDelayLeftId, 40}, {kHighCutId, 900}}},
        {"mid-side", {{kOutputModeId, 1}, {kMsWidthId, 170}, {kDelayLeftId, 35}}},
        {"reverse", {{kReverseId, 70}, {kDelayLeftId, 60}}},
        {"runaway guard", {{kFeedbackLeftId, 120}, {kDelayLeftId, 20}}},
        {"overdrive", {{kOverdriveId, 60}, {kDelayLeftId, 25}}},
        {"diffusion", {{kDiffusionId, 80}}},
        {"ducking", {{kDuckingId, 70}, {kDelayLeftId, 50}}},
        {"gate", {{kGateId, 3}, {kDelayLeftId, 90}}},
        {"sleep", {{kSleepId, -60}, {kDelayLeftId, 20}, {kFeedbackLeftId, 30}}, true},
        {"sleep with reverse",
         {{kSleepId, -50}, {kReverseId, 50}, {kDelayLeftId, 20}, {kFeedbackLeftId, 30}},
         true},
        {"power off", {{kPowerId, 0}, {kSleepId, -60}}},
        {"gains", {{kInputGainId, 7}, {kOutputGainId, -5}, {kDryWetId, 80}}},
    };
    for (const float effect : {0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f})
        all.push_back(
            {"modulation " + std::to_string(static_cast<int>(effect)), modulation(effect)});
    Settings postMix = modulation(3.0f);
    postMix.emplace_back(kModMixId, 1);
    all.push_back({"phaser after the mix", postMix});
    return all;
}

std::unique_ptr<StereoDelayPlugIn> makeDelay(const Settings& settings)
{
    auto plugIn = makePreparedDelay(44100);
    for (const auto& [id, value] : settings)
        setControl(*plugIn, id, value);
    plugIn->prepareToProcess(); // no glide from the defaults
    return plugIn;
}

// The first half, then a delay and gain change that glides through the second half.
StereoBuffers renderWithAGlide(const Case& c, uint32_t blockFrames)
{
    const StereoBuffers input = burstsWithGaps();
    const size_t half = input.left.size() / 2;
    auto plugIn = makeDelay(c.settings);
    StereoBuffers first{{input.left.begin(), input.left.begin() + half},
                        {input.right.begin(), input.right.begin() + half}};
    StereoBuffers second{{input.left.begin() + half, input.left.end()},
                         {input.right.begin() + half, input.right.end()}};
    StereoBuffers output = render(*plugIn, first, blockFrames);
    setControl(*plugIn, kDelayLeftId, controlValue(*plugIn, kDelayLeftId) + 7,
               ControlNotification::Deferred);
    setControl(*plugIn, kOutputGainId, 3, ControlNotification::Deferred);
    const StereoBuffers rest = render(*plugIn, second, blockFrames);
    output.left.insert(output.left.end(), rest.left.begin(), rest.left.end());
    output.right.insert(output.right.end(), rest.right.begin(), rest.right.end());
    EXPECT_EQ(plugIn->engine.isAsleep(), c.endsAsleep) << c.name << ", blocks of " << blockFrames;
    return output;
}

TEST(BlockSize, EveryBlockSizeGivesTheSamplesOfFrameByFrameProcessing)
{
    for (const Case& c : cases())
    {
        const StereoBuffers frameByFrame = renderWithAGlide(c, 1);
        for (const uint32_t blockFrames : {512u, 63u, 64u, 65u, 2048u})
        {
            const StereoBuffers blocks = renderWithAGlide(c, blockFrames);
            ASSERT_EQ(blocks.left.size(), frameByFrame.left.size());
            for (size_t i = 0; i < blocks.left.size(); ++i)
            {
                ASSERT_EQ(blocks.left[i], frameByFrame.left[i])
                    << c.name << ", blocks of " << blockFrames << ", left frame " << i;
                ASSERT_EQ(blocks.right[i], frameByFrame.right[i])
                    << c.name << ", blocks of " << blockFrames << ", right frame " << i;
            }
        }
    }
}

} // namespace
