// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tests/bundle/HostFakes.h"

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"

#include <array>
#include <vector>

// One effect instance driven the way a host drives it: created through a factory,
// initialised with a fake host context, set up for stereo 32-bit processing and fed blocks.
class Vst3Instance
{
public:
    using StereoSignal = std::array<std::vector<float>, 2>;

    // Creates the class `classId` through `factory`; check isValid() afterwards.
    Vst3Instance(Steinberg::IPluginFactory* factory, const Steinberg::TUID classId);
    ~Vst3Instance();

    Vst3Instance(const Vst3Instance&) = delete;
    Vst3Instance& operator=(const Vst3Instance&) = delete;

    bool isValid() const { return component && processor && controller; }
    // initialize + stereo arrangement + setupProcessing + setActive(true) + setProcessing(true)
    bool start(double sampleRateHz, Steinberg::int32 maxBlockSamples = 512,
               Steinberg::int32 sampleSize = Steinberg::Vst::kSample32);

    // Runs `input` through the effect in blocks of `blockSamples`. `changes` go with the first
    // block only; `context` (may be null) with every block.
    StereoSignal render(const StereoSignal& input, Steinberg::int32 blockSamples = 256,
                        Steinberg::Vst::IParameterChanges* changes = nullptr,
                        Steinberg::Vst::ProcessContext* context = nullptr);
    // A block of 32-bit or 64-bit buffers; null inputs and outputs make a call without audio.
    template <typename Sample>
    Steinberg::tresult processBlock(Sample** inputs, Sample** outputs, Steinberg::int32 samples,
                                    Steinberg::Vst::IParameterChanges* changes,
                                    Steinberg::Vst::ProcessContext* context);

    std::vector<char> saveState();
    Steinberg::tresult loadState(const std::vector<char>& bytes);

    Steinberg::Vst::IComponent* component = nullptr;
    Steinberg::Vst::IAudioProcessor* processor = nullptr;
    Steinberg::Vst::IEditController* controller = nullptr;
    HostFakes::FakeHost host;

private:
    bool initialized = false;
};

// Signal helpers for listening to the output.
namespace SignalProbe
{

Vst3Instance::StereoSignal impulse(size_t samples, float amplitude = 1.0f);
Vst3Instance::StereoSignal quietNoise(size_t samples, float amplitude = 1e-3f);
// Index of the largest magnitude in [from, to).
size_t loudestSample(const std::vector<float>& signal, size_t from, size_t to);

} // namespace SignalProbe
