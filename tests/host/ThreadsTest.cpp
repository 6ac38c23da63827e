// SPDX-License-Identifier: GPL-3.0-or-later
// The host's main thread loads states, sets parameters and recalls the factory preset while its
// audio thread processes blocks with automation. Meant for the thread-sanitizer build: any
// unsynchronised access between the two threads fails it. The work is bounded by counts.
#include "HostTestSupport.h"

#include "host/vst3/FixedParameters.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <random>
#include <thread>

using namespace HostTest;

namespace
{

// Each round loads a record through both paths, sets one parameter and saves.
constexpr int kMainThreadRounds = 300;
// A cap on audio blocks, so the audio thread stops even if the main thread never sets
// mainThreadDone.
constexpr int kMaxAudioBlocks = 200000;

CPlugIn* createDelay()
{
    return new StereoDelayPlugIn;
}

// Two settings that differ in every control that reconfigures the engine.
std::vector<uint8_t> settings(bool alternate)
{
    HostedProcessor hosted(&createDelay);
    CPlugIn& plugIn = hosted.plugIn();
    for (uint32_t position = 0; position < plugIn.controlCount; ++position)
    {
        const ControlRecord& control = *plugIn.controlArray[position];
        // Every control is set to 30 % or 80 % of its range, so the two records differ in each
        // control.
        const float share = alternate ? 0.8f : 0.3f;
        plugIn.setControlValue(position,
                               control.minValue + share * (control.maxValue - control.minValue));
    }
    plugIn.setJoystickX(alternate ? 0.5f : -0.5f, true);
    return saveState(*hosted.processor);
}

bool allFinite(const StereoBlock& block)
{
    for (size_t i = 0; i < block.outLeft.size(); ++i)
    {
        if (!std::isfinite(block.outLeft[i]) || !std::isfinite(block.outRight[i]))
            return false;
    }
    return true;
}

} // namespace

TEST(HostThreads, StateAndParametersOnTheMainThreadWhileAudioRuns)
{
    const std::vector<uint8_t> states[2] = {settings(false), settings(true)};
    HostedProcessor hosted(&createDelay);
    VST3Binding::Processor& processor = *hosted.processor;
    processor.setActive(true);

    // Shared between the threads as atomics. finite is written only by the audio thread and read
    // after join.
    std::atomic<bool> mainThreadDone{false};
    std::atomic<int> blocks{0};
    std::atomic<bool> finite{true};

    std::thread audio(
        [&]
        {
            std::mt19937 random(1);
            std::uniform_real_distribution<double> normalized(0.0, 1.0);
            StereoBlock block(128);
            block.fillInput();
            while (!mainThreadDone.load() && blocks.load() < kMaxAudioBlocks)
            {
                HostFakes::FakeParameterChanges changes;
                // Each block, two random ids from 0 to 35 and joystick Y get random normalized
                // values.
                changes.add(static_cast<ParamID>(random() % 36), {normalized(random)});
                changes.add(static_cast<ParamID>(random() % 36), {normalized(random), 0.5});
                changes.add(VST3Binding::kJoystickYId, {normalized(random)});
                // changes lives only for this iteration and is attached before every process call.
                block.data.inputParameterChanges = &changes;
                processor.process(block.data);
                if (!allFinite(block))
                    finite.store(false);
                blocks.fetch_add(1);
            }
        });

    std::mt19937 random(2);
    for (int round = 0; round < kMainThreadRounds; ++round)
    {
        // Alternating between the two records makes every round a real change.
        const std::vector<uint8_t>& state = states[round % 2];
        EXPECT_EQ(loadState(processor, state), kResultOk);
        EXPECT_EQ(loadComponentState(processor, state), kResultOk);
        processor.setParamNormalized(static_cast<ParamID>(random() % 36), 0.25);
        // Every tenth round also recalls the factory preset.
        if (round % 10 == 0)
            processor.setParamNormalized(VST3Binding::kFactoryPresetsId, 0.0);
        EXPECT_EQ(saveState(processor).size(), 168u);
    }
    mainThreadDone.store(true);
    audio.join();

    // At least one block must have run alongside the main thread.
    EXPECT_GT(blocks.load(), 0);
    EXPECT_TRUE(finite.load());
}
