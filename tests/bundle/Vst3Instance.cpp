// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/bundle/Vst3Instance.h"

#include "public.sdk/source/common/memorystream.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{

// On success the returned pointer carries the reference queryInterface added, which the caller
// must release; a null object or a refused query gives null.
template <typename Interface> Interface* queryFrom(FUnknown* object)
{
    void* pointer = nullptr;
    if (!object || object->queryInterface(Interface::iid, &pointer) != kResultOk)
        return nullptr;
    return static_cast<Interface*>(pointer);
}

} // namespace

Vst3Instance::Vst3Instance(IPluginFactory* factory, const TUID classId)
{
    void* created = nullptr;
    // On failure all three interface pointers stay null and isValid() reports false.
    if (!factory || factory->createInstance(reinterpret_cast<FIDString>(classId), IComponent::iid,
                                            &created) != kResultOk)
        return;
    component = static_cast<IComponent*>(created);
    // Both roles are asked of the component itself, so each of the three pointers holds its own
    // reference.
    processor = queryFrom<IAudioProcessor>(component);
    controller = queryFrom<IEditController>(component);
}

Vst3Instance::~Vst3Instance()
{
    // Only an instance that got through initialize is stopped and terminated, in the reverse order
    // of start.
    if (initialized)
    {
        processor->setProcessing(false);
        component->setActive(false);
        controller->setComponentHandler(nullptr);
        component->terminate();
    }
    // Each pointer holds its own reference, so each non-null one is released once.
    for (FUnknown* held : {static_cast<FUnknown*>(controller), static_cast<FUnknown*>(processor),
                           static_cast<FUnknown*>(component)})
        if (held)
            held->release();
}

bool Vst3Instance::start(double sampleRateHz, int32 maxBlockSamples, int32 sampleSize)
{
    // isValid() comes first so no null member is dereferenced; initialize must precede every other
    // call.
    if (!isValid() || component->initialize(static_cast<IHostApplication*>(&host)) != kResultOk)
        return false;
    // Set as soon as initialize succeeds, so the destructor terminates the component even when a
    // later step below fails.
    initialized = true;
    controller->setComponentHandler(&host);
    SpeakerArrangement stereoIn = SpeakerArr::kStereo;
    SpeakerArrangement stereoOut = SpeakerArr::kStereo;
    ProcessSetup setup{kRealtime, sampleSize, maxBlockSamples, sampleRateHz};
    // The steps run in this order and stop at the first failure; the last one fails only on an
    // explicit kResultFalse, any other code passes.
    return processor->setBusArrangements(&stereoIn, 1, &stereoOut, 1) == kResultTrue &&
           processor->setupProcessing(setup) == kResultOk &&
           component->setActive(true) == kResultOk &&
           processor->setProcessing(true) != kResultFalse;
}

template <typename Sample>
tresult Vst3Instance::processBlock(Sample** inputs, Sample** outputs, int32 samples,
                                   IParameterChanges* changes, ProcessContext* context)
{
    // The sample type picks the 32-bit or 64-bit buffer fields and the symbolic size, which must
    // match the size passed to start().
    constexpr bool doubles = std::is_same_v<Sample, double>;
    AudioBusBuffers inputBus{};
    inputBus.numChannels = 2;
    AudioBusBuffers outputBus{};
    outputBus.numChannels = 2;
    if constexpr (doubles)
    {
        inputBus.channelBuffers64 = inputs;
        outputBus.channelBuffers64 = outputs;
    }
    else
    {
        inputBus.channelBuffers32 = inputs;
        outputBus.channelBuffers32 = outputs;
    }
    ProcessData data{};
    data.processMode = kRealtime;
    data.symbolicSampleSize = doubles ? kSample64 : kSample32;
    data.numSamples = samples;
    // Null buffers give a call with no buses at all that still carries `changes`.
    data.numInputs = inputs ? 1 : 0;
    data.numOutputs = outputs ? 1 : 0;
    data.inputs = inputs ? &inputBus : nullptr;
    data.outputs = outputs ? &outputBus : nullptr;
    data.inputParameterChanges = changes;
    data.processContext = context;
    return processor->process(data);
}

// Explicit instantiations, since the template body lives only in this file.
template tresult Vst3Instance::processBlock<float>(float**, float**, int32, IParameterChanges*,
                                                   ProcessContext*);
template tresult Vst3Instance::processBlock<double>(double**, double**, int32, IParameterChanges*,
                                                    ProcessContext*);

Vst3Instance::StereoSignal Vst3Instance::render(const StereoSignal& input, int32 blockSamples,
                                                IParameterChanges* changes, ProcessContext* context)
{
    StereoSignal output{std::vector<float>(input[0].size()), std::vector<float>(input[1].size())};
    // A copy, because the buffers handed to process are non-const pointers.
    StereoSignal source = input;
    for (size_t offset = 0; offset < input[0].size(); offset += static_cast<size_t>(blockSamples))
    {
        // The last block takes the remainder: 1000 samples in blocks of 256 run as 256, 256, 256
        // and 232.
        const auto samples = static_cast<int32>(
            std::min<size_t>(static_cast<size_t>(blockSamples), input[0].size() - offset));
        float* inputs[2] = {source[0].data() + offset, source[1].data() + offset};
        float* outputs[2] = {output[0].data() + offset, output[1].data() + offset};
        processBlock(inputs, outputs, samples, offset == 0 ? changes : nullptr, context);
        // Advancing the project time keeps the position the effect sees moving from block to
        // block.
        if (context)
            context->projectTimeSamples += samples;
    }
    return output;
}

std::vector<char> Vst3Instance::saveState()
{
    MemoryStream stream;
    if (component->getState(&stream) != kResultOk)
        return {};
    // An empty vector stands for a failed getState.
    return std::vector<char>(stream.getData(), stream.getData() + stream.getSize());
}

tresult Vst3Instance::loadState(const std::vector<char>& bytes)
{
    // Both streams wrap the same copy and each starts at its beginning, so component and
    // controller each read the whole record; the copy gives them non-const memory.
    std::vector<char> copy = bytes;
    MemoryStream componentStream(copy.data(), static_cast<TSize>(copy.size()));
    const tresult result = component->setState(&componentStream);
    MemoryStream controllerStream(copy.data(), static_cast<TSize>(copy.size()));
    const tresult controllerResult = controller->setComponentState(&controllerStream);
    // The component's error wins; otherwise the controller's result is returned.
    return result != kResultOk ? result : controllerResult;
}

namespace SignalProbe
{

Vst3Instance::StereoSignal impulse(size_t samples, float amplitude)
{
    Vst3Instance::StereoSignal signal{std::vector<float>(samples), std::vector<float>(samples)};
    signal[0][0] = amplitude;
    signal[1][0] = amplitude;
    return signal;
}

Vst3Instance::StereoSignal quietNoise(size_t samples, float amplitude)
{
    Vst3Instance::StereoSignal signal{std::vector<float>(samples), std::vector<float>(samples)};
    // Fixed seed: every call with the same arguments returns the same samples.
    uint32_t state = 0x12345678u;
    for (size_t i = 0; i < samples; ++i)
        for (auto& channel : signal)
        {
            // One step per sample and channel, left then right, so the channels differ; unsigned
            // overflow wraps modulo 2^32.
            state = state * 1664525u + 1013904223u;
            // The top 24 bits divided by 2^23 lie in [0, 2), so after subtracting 1 the sample
            // lies in [-amplitude, amplitude).
            channel[i] = amplitude * (static_cast<float>(state >> 8) / 8388608.0f - 1.0f);
        }
    return signal;
}

size_t loudestSample(const std::vector<float>& signal, size_t from, size_t to)
{
    // `to` is clamped to the signal's length; when from is not below to, from is returned
    // unchanged.
    to = std::min(to, signal.size());
    size_t loudest = from;
    for (size_t i = from; i < to; ++i)
        if (std::fabs(signal[i]) > std::fabs(signal[loudest]))
            loudest = i;
    return loudest;
}

} // namespace SignalProbe
