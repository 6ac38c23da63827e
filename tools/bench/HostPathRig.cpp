// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/bench/HostPathRig.h"

#include "tools/render/SignalGenerator.h"

#include "public.sdk/source/common/memorystream.h"

#include <algorithm>
#include <cmath>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{

// The plug-in's controls are the parameters whose ids are their list positions; the
// framework's fixed parameters (MIDI, bypass, joystick, buttons, presets) start at 2048.
constexpr ParamID kFirstFixedParameterId = 2048;
// How far an automated control moves between two blocks, in normalized units.
constexpr ParamValue kAutomationStep = 0.02;

} // namespace

// Order matters: the bundle is opened, the effect created and processing started before any buffer
// or list is made. Parameter lists are then sized and automation targets gathered. stateLoad
// renders two blocks to record its states, and moved renders one block to set its values before
// any timing. On false, error comes from the bundle, the effect or start.
bool HostPathRig::setUp(const std::string& bundlePath, HostBlockLoad blockLoad,
                        int32_t framesPerBlock, std::string& error)
{
    load = blockLoad;
    blockFrames = framesPerBlock;
    if (!bundle.open(bundlePath, error) || !effect.create(bundle, hostContext, error) ||
        !start(error))
        return false;

    // A whole number of blocks, so that every block reads a full stretch of the signal.
    const double seconds = 47.0 * 1024 / sampleRate;
    AudioBuffer input =
        SignalGenerator::generate(SignalSpec{SignalKind::noise}, seconds, sampleRate);
    inputSignal = {std::move(input.channels[0]), std::move(input.channels[1])};
    for (auto& channel : outputBlock)
        channel.assign(static_cast<size_t>(blockFrames), 0.0f);

    // Both change lists are sized by the controller's parameter count.
    const int32 parameterCount = effect.controller->getParameterCount();
    inputChanges = BlockParameterChanges(parameterCount);
    outputChanges = BlockParameterChanges(parameterCount);
    prepareAutomation();
    if (load == HostBlockLoad::stateLoad)
        prepareStates();
    if (load == HostBlockLoad::moved)
    {
        // The step-0 values are sent in this single block only. Later blocks carry empty lists, so
        // the moved settings stay in place.
        addAutomationStep(0);
        runBlock();
    }
    return true;
}

bool HostPathRig::start(std::string& error)
{
    SpeakerArrangement stereoIn = SpeakerArr::kStereo;
    SpeakerArrangement stereoOut = SpeakerArr::kStereo;
    // Fields in order: realtime process mode, 32-bit samples, the largest block and the sample
    // rate.
    ProcessSetup setup{kRealtime, kSample32, blockFrames, static_cast<double>(sampleRate)};
    // A refusal of any one of the three calls gives the same message and stops setUp.
    if (effect.processor->setBusArrangements(&stereoIn, 1, &stereoOut, 1) != kResultTrue ||
        effect.processor->setupProcessing(setup) != kResultOk ||
        effect.component->setActive(true) != kResultOk)
    {
        error = "the effect refused stereo processing at 48 kHz";
        return false;
    }
    effect.startProcessing();

    // A playing transport at 120 BPM in 4/4, as a sequencer reports it.
    context.state = ProcessContext::kPlaying | ProcessContext::kTempoValid |
                    ProcessContext::kTimeSigValid | ProcessContext::kProjectTimeMusicValid |
                    ProcessContext::kBarPositionValid | ProcessContext::kSystemTimeValid;
    // Positions and system time start at zero from the value-initialized context, and runBlock
    // advances them.
    context.sampleRate = sampleRate;
    context.tempo = 120.0;
    context.timeSigNumerator = 4;
    context.timeSigDenominator = 4;
    return true;
}

void HostPathRig::prepareAutomation()
{
    // Only automatable parameters with ids below 2048 are collected, so the framework's fixed
    // parameters are never sent.
    for (int32 index = 0; index < effect.controller->getParameterCount(); ++index)
    {
        ParameterInfo info{};
        effect.controller->getParameterInfo(index, info);
        if (info.id >= kFirstFixedParameterId || (info.flags & ParameterInfo::kCanAutomate) == 0)
            continue;
        // Continuous controls move one step off their default and back and forth from there,
        // towards the middle of their range; lists and switches are sent their value.
        const ParamValue start = effect.controller->getParamNormalized(info.id);
        // Worked values: a default of 0.3 gives 0.32 and 0.34, and 0.8 gives 0.78 and 0.76.
        // Exactly 0.5 moves upward. A stepped parameter (stepCount not 0) gets a step of 0, so
        // both values equal its current value.
        const ParamValue step =
            info.stepCount != 0 ? 0.0 : (start > 0.5 ? -kAutomationStep : kAutomationStep);
        // controlIds and both value lists are appended together, so index i in each refers to the
        // same parameter.
        controlIds.push_back(info.id);
        automationValues[0].push_back(start + step);
        automationValues[1].push_back(start + 2.0 * step);
    }
}

std::vector<char> HostPathRig::savedState() const
{
    MemoryStream stream;
    effect.component->getState(&stream);
    // The copy covers whatever getState wrote; if it wrote nothing, the record is empty.
    return std::vector<char>(stream.getData(), stream.getData() + stream.getSize());
}

// The two automation settings as saved states.
void HostPathRig::prepareStates()
{
    // Each step is sent in its own block before the state is saved. states[0] therefore holds the
    // moved settings and states[1] the next step, and the effect is left at step 1.
    for (size_t step = 0; step < states.size(); ++step)
    {
        addAutomationStep(step);
        runBlock();
        states[step] = savedState();
    }
}

void HostPathRig::addAutomationStep(size_t step)
{
    const std::vector<ParamValue>& values = automationValues[step];
    for (size_t control = 0; control < controlIds.size(); ++control)
        inputChanges.add(controlIds[control], values[control]);
}

void HostPathRig::loadNextState()
{
    // Block parity picks the state, so consecutive blocks alternate between the two settings.
    std::vector<char>& state = states[blockCount % 2];
    MemoryStream componentStream(state.data(), static_cast<TSize>(state.size()));
    effect.component->setState(&componentStream);
    // A second stream over the same bytes lets the controller read from the start, after the
    // component has already read the first stream.
    MemoryStream controllerStream(state.data(), static_cast<TSize>(state.size()));
    effect.controller->setComponentState(&controllerStream);
}

void HostPathRig::warmUp(double seconds)
{
    const auto blocks = std::lround(seconds * sampleRate / blockFrames);
    for (long block = 0; block < blocks; ++block)
        processBlock();
}

void HostPathRig::processBlock()
{
    if (load == HostBlockLoad::stateLoad)
        loadNextState();
    else if (load == HostBlockLoad::automation)
        addAutomationStep(blockCount % 2);
    // The state load or automation step happens before runBlock, so it takes effect in the very
    // block being timed.
    runBlock();
}

void HostPathRig::runBlock()
{
    float* inputs[2] = {inputSignal[0].data() + readFrame, inputSignal[1].data() + readFrame};
    float* outputs[2] = {outputBlock[0].data(), outputBlock[1].data()};
    effect.processStereo(inputs, outputs, blockFrames, kRealtime, &inputChanges, &outputChanges,
                         &context);
    // Cleared after every call, so each change is delivered in exactly one block.
    inputChanges.clear();
    outputChanges.clear();

    context.projectTimeSamples += blockFrames;
    // Musical time in quarter notes: 256 frames at 120 BPM and 48000 Hz add 256 * 120 / 60 / 48000
    // ≈ 0.0107 beats. The bar start is that time floored to a multiple of 4 beats for 4/4.
    context.projectTimeMusic += blockFrames * context.tempo / 60.0 / sampleRate;
    context.barPositionMusic = std::floor(context.projectTimeMusic / 4.0) * 4.0;
    // Nanoseconds per block: 1e9 * 256 / 48000 ≈ 5333333.
    context.systemTime += static_cast<int64>(1e9 * blockFrames / sampleRate);
    readFrame += static_cast<size_t>(blockFrames);
    if (readFrame + static_cast<size_t>(blockFrames) > inputSignal[0].size())
        readFrame = 0;
    // processBlock uses the parity of this count to alternate automation steps and states.
    ++blockCount;
}
