// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "host/vst3/sdk/BlockParameterChanges.h"
#include "tools/render/RenderHostContext.h"
#include "tools/render/Vst3Bundle.h"
#include "tools/render/Vst3Effect.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// What a host hands the effect with each block besides the audio.
enum class HostBlockLoad
{
    none,       // default settings, an empty parameter-change list
    moved,      // every continuous control moved off its default, an empty list
    automation, // every control changes, between the moved settings and one step further
    stateLoad,  // the same two settings loaded as states, one right before each block
};

// The effect of a built .vst3 bundle driven the way a VST3 host drives it: loaded through its
// entry points, 32-bit stereo blocks at 48 kHz with a playing transport's process context,
// input and output parameter-change lists. The moved settings turn on every effect whose
// amount is zero by default, so a block with changes compares with plain blocks of "moved".
class HostPathRig
{
public:
    static constexpr int32_t sampleRate = 48000;

    HostPathRig() = default;
    HostPathRig(const HostPathRig&) = delete;
    HostPathRig& operator=(const HostPathRig&) = delete;

    bool setUp(const std::string& bundlePath, HostBlockLoad load, int32_t blockFrames,
               std::string& error);
    void warmUp(double seconds);
    void processBlock();

    const std::array<std::vector<float>, 2>& lastOutput() const { return outputBlock; }
    // The effect's state record, as a host saves it.
    std::vector<char> savedState() const;

private:
    bool start(std::string& error);
    void prepareAutomation();
    void prepareStates();
    void addAutomationStep(size_t step);
    void loadNextState();
    void runBlock();

    Vst3Bundle bundle; // declared first: the library outlives the instance
    RenderHostContext hostContext;
    Vst3Effect effect;

    HostBlockLoad load = HostBlockLoad::none;
    int32_t blockFrames = 0;
    std::array<std::vector<float>, 2> inputSignal;
    std::array<std::vector<float>, 2> outputBlock;
    size_t readFrame = 0;
    Steinberg::Vst::ProcessContext context{};
    Steinberg::Vst::BlockParameterChanges inputChanges{0};
    Steinberg::Vst::BlockParameterChanges outputChanges{0};

    // Automation: every control moves between two settings, one per block.
    std::vector<Steinberg::Vst::ParamID> controlIds;
    std::array<std::vector<Steinberg::Vst::ParamValue>, 2> automationValues;
    // State loads: two different saved states, one per block.
    std::array<std::vector<char>, 2> states;
    size_t blockCount = 0;
};
