// SPDX-License-Identifier: GPL-3.0-or-later
// Driving one Processor the way a host does: initialise it, save and load its state through
// memory streams, and run stereo blocks. A spy plug-in records what reaches the plug-in object.
#pragma once

#include "core/StereoDelayPlugIn.h"
#include "host/vst3/Processor.h"
#include "tests/bundle/HostFakes.h"

#include "public.sdk/source/common/memorystream.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace HostTest
{

using namespace Steinberg;
using namespace Steinberg::Vst;

// The real delay, with a record of the editor messages, time information and block calls it
// received. Only for single-threaded tests.
class SpyPlugIn : public StereoDelayPlugIn
{
public:
    std::vector<GuiMessage> guiMessages;
    int processBuffersCalls = 0;
    int timeInfoMessages = 0;
    std::vector<uint32_t> changedControlIds;
    std::vector<std::array<uint8_t, 4>> rawMidi; // channel, status, data 1, data 2

    void* guiMessage(GuiMessage* msg) override
    {
        guiMessages.push_back(*msg);
        return StereoDelayPlugIn::guiMessage(msg);
    }
    bool processBuffers(float** inputs, float** outputs, uint32_t channels,
                        uint32_t frames) override
    {
        ++processBuffersCalls;
        return StereoDelayPlugIn::processBuffers(inputs, outputs, channels, frames);
    }
    bool hostMessage(int32_t type, HostMessage* msg) override
    {
        if (type == kHostMessageTimeInfo)
            ++timeInfoMessages;
        return StereoDelayPlugIn::hostMessage(type, msg);
    }
    bool controlChanged(uint32_t controlId) override
    {
        changedControlIds.push_back(controlId);
        return StereoDelayPlugIn::controlChanged(controlId);
    }

    bool rawMidiMessage(uint8_t channel, uint8_t status, uint8_t data1, uint8_t data2) override
    {
        rawMidi.push_back({channel, status, data1, data2});
        return StereoDelayPlugIn::rawMidiMessage(channel, status, data1, data2);
    }

    static CPlugIn* create() { return new SpyPlugIn; }
};

// A processor as a host holds it after loading: initialised with a host context (which is also
// its component handler) and set up for 44.1 kHz stereo.
struct HostedProcessor
{
    HostFakes::FakeHost host;
    IPtr<VST3Binding::Processor> processor;

    explicit HostedProcessor(VST3Binding::Processor::PlugInCreator creator = &SpyPlugIn::create,
                             double sampleRate = 44100.0, int32 sampleSize = kSample32)
        : processor(owned(new VST3Binding::Processor(creator)))
    {
        processor->initialize(static_cast<IHostApplication*>(&host));
        processor->setComponentHandler(&host);
        ProcessSetup setup{kRealtime, sampleSize, 512, sampleRate};
        processor->setupProcessing(setup);
    }
    ~HostedProcessor()
    {
        processor->setActive(false);
        processor->setComponentHandler(nullptr);
        processor->terminate();
    }

    SpyPlugIn& spy() const { return dynamic_cast<SpyPlugIn&>(*processor->getPlugIn()); }
    CPlugIn& plugIn() const { return *processor->getPlugIn(); }
};

inline std::vector<uint8_t> saveState(VST3Binding::Processor& processor)
{
    MemoryStream stream;
    if (processor.getState(&stream) != kResultOk)
        return {};
    const auto* data = reinterpret_cast<const uint8_t*>(stream.getData());
    return std::vector<uint8_t>(data, data + stream.getSize());
}

inline tresult loadState(VST3Binding::Processor& processor, std::vector<uint8_t> bytes)
{
    MemoryStream stream(bytes.data(), static_cast<TSize>(bytes.size()));
    return processor.setState(&stream);
}

inline tresult loadComponentState(VST3Binding::Processor& processor, std::vector<uint8_t> bytes)
{
    MemoryStream stream(bytes.data(), static_cast<TSize>(bytes.size()));
    return processor.setComponentState(&stream);
}

// A host stream that takes at most `capacity` bytes and then refuses to write.
class FullStream : public IBStream
{
public:
    explicit FullStream(size_t capacity) : capacity(capacity) {}
    std::vector<uint8_t> bytes;

    tresult PLUGIN_API queryInterface(const TUID, void** obj) override
    {
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }
    tresult PLUGIN_API read(void*, int32, int32* numBytesRead) override
    {
        if (numBytesRead)
            *numBytesRead = 0;
        return kResultFalse;
    }
    tresult PLUGIN_API write(void* buffer, int32 numBytes, int32* numBytesWritten) override
    {
        const size_t accepted = std::min(static_cast<size_t>(numBytes), capacity - bytes.size());
        const auto* data = static_cast<const uint8_t*>(buffer);
        bytes.insert(bytes.end(), data, data + accepted);
        if (numBytesWritten)
            *numBytesWritten = static_cast<int32>(accepted);
        return accepted > 0 ? kResultOk : kResultFalse;
    }
    tresult PLUGIN_API seek(int64, int32, int64*) override { return kResultFalse; }
    tresult PLUGIN_API tell(int64* pos) override
    {
        *pos = static_cast<int64>(bytes.size());
        return kResultOk;
    }

private:
    size_t capacity;
};

// Little-endian field access for building and inspecting state bytes.
template <typename Value> Value readField(const std::vector<uint8_t>& bytes, size_t offset)
{
    Value value{};
    std::memcpy(&value, bytes.data() + offset, sizeof(Value));
    return value;
}

template <typename Value> void appendField(std::vector<uint8_t>& bytes, Value value)
{
    const auto* raw = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), raw, raw + sizeof(Value));
}

// One stereo block with its own input and output buffers.
// One stereo block of 32-bit (float) or 64-bit (double) host buffers.
template <typename Sample> struct StereoBlockOf
{
    std::vector<Sample> inLeft, inRight, outLeft, outRight;
    Sample* inputs[2];
    Sample* outputs[2];
    AudioBusBuffers inBus{};
    AudioBusBuffers outBus{};
    ProcessData data;

    explicit StereoBlockOf(int32 samples)
        : inLeft(static_cast<size_t>(samples)), inRight(static_cast<size_t>(samples)),
          outLeft(static_cast<size_t>(samples)), outRight(static_cast<size_t>(samples)),
          inputs{inLeft.data(), inRight.data()}, outputs{outLeft.data(), outRight.data()}
    {
        inBus.numChannels = 2;
        outBus.numChannels = 2;
        if constexpr (std::is_same_v<Sample, double>)
        {
            inBus.channelBuffers64 = inputs;
            outBus.channelBuffers64 = outputs;
            data.symbolicSampleSize = kSample64;
        }
        else
        {
            inBus.channelBuffers32 = inputs;
            outBus.channelBuffers32 = outputs;
        }
        data.numSamples = samples;
        data.numInputs = 1;
        data.numOutputs = 1;
        data.inputs = &inBus;
        data.outputs = &outBus;
    }

    // A different, non-zero input sample everywhere.
    void fillInput()
    {
        for (size_t i = 0; i < inLeft.size(); ++i)
        {
            inLeft[i] = 0.25f * static_cast<float>((i % 17) + 1) / 17.0f;
            inRight[i] = -0.5f * static_cast<float>((i % 11) + 1) / 11.0f;
        }
    }
};

using StereoBlock = StereoBlockOf<float>;

} // namespace HostTest
