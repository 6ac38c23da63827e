// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CPlugIn.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class CVSTMidiEventList;
class CVSTParamUpdateQueue;

class MainThreadWrites;

namespace VST3Binding
{

// The component's buses as the audio path needs them.
struct ProcessBuses
{
    uint32_t outputChannels = 0;  // speakers of output bus 0
    bool sideChainActive = false; // the plug-in takes a side chain and its bus is active
    bool doubleSamples = false;   // 64-bit blocks go to the plug-in as they are
};

// The audio thread's side of the component: one host block at a time, it applies the block's
// parameter changes, hands over the time information and events and runs the plug-in on the
// host's buffers (32-bit, or 64-bit when the plug-in takes them), through the plug-in's block
// path or its per-frame path; the bypass is the plug-in's to fade. A call
// without audio still applies the parameter changes. Nothing here allocates once attach() and
// prepare() ran.
class AudioProcessing
{
public:
    AudioProcessing();
    ~AudioProcessing();
    AudioProcessing(const AudioProcessing&) = delete;
    AudioProcessing& operator=(const AudioProcessing&) = delete;

    // Takes over the plug-in's processing flags; run whenever a plug-in object is created.
    void adoptFlags(const CPlugIn& plugIn);
    // Creates the event list (handed to the plug-in) and the ramp queues the flags ask for.
    void attach(CPlugIn& plugIn);
    // Releases what attach() created and forgets the meters.
    void detach();
    // Sizes the buffers the largest announced block needs.
    void prepare(const CPlugIn& plugIn, Steinberg::int32 maxSamplesPerBlock);

    // Meter parameters, in publishing order; their levels go to the host after each block.
    void addMeter(Steinberg::int32 parameterId);

    // Written by the host's parameter changes on the audio thread and by state loading.
    bool isBypassed() const { return bypass.load(std::memory_order_relaxed); }
    void setBypassed(bool bypassed) { bypass.store(bypassed, std::memory_order_relaxed); }
    std::atomic<bool>& bypassFlag() { return bypass; }

    void process(CPlugIn& plugIn, Steinberg::Vst::ProcessData& data, const ProcessBuses& buses,
                 MainThreadWrites& mainThreadWrites);

private:
    uint32_t channelCount(const CPlugIn& plugIn, const Steinberg::Vst::ProcessData& data,
                          uint32_t outputChannels) const;
    bool hasAudioBuffers(const CPlugIn& plugIn, const Steinberg::Vst::ProcessData& data,
                         uint32_t channels) const;
    static bool sideChainPresent(const Steinberg::Vst::ProcessData& data,
                                 const ProcessBuses& buses);

    void applyParameterChanges(CPlugIn& plugIn, Steinberg::Vst::ProcessData& data);
    void applyControlChange(CPlugIn& plugIn, uint32_t position, double normalized,
                            Steinberg::Vst::IParamValueQueue* queue, Steinberg::int32 numSamples);
    static void fillTimeInfo(const Steinberg::Vst::ProcessContext& context, int32_t sampleRate,
                             HostTimeInfo& timeInfo);
    template <typename Sample>
    static void silenceOutputsBeyond(Steinberg::Vst::ProcessData& data, uint32_t channels);
    void processBlock(CPlugIn& plugIn, Steinberg::Vst::ProcessData& data, uint32_t channels,
                      bool withSideChain);
    void processDoubleBlock(CPlugIn& plugIn, Steinberg::Vst::ProcessData& data, uint32_t channels);
    void processFrames(CPlugIn& plugIn, Steinberg::Vst::ProcessData& data, uint32_t channels,
                       bool withSideChain, HostMessage& message, HostTimeInfo& timeInfo);
    void emitMeterOutput(const CPlugIn& plugIn, Steinberg::Vst::ProcessData& data,
                         bool withValues) const;

    std::atomic<bool> bypass{false};
    std::vector<Steinberg::int32> meterParameterIds;
    std::vector<std::unique_ptr<CVSTParamUpdateQueue>> rampQueues;
    Steinberg::int32 rampGranularity = 1;
    bool sampleAccurate = false;
    std::unique_ptr<CVSTMidiEventList> midiEventList;
    // Zero input for a synth plug-in, sized in prepare().
    std::vector<float> synthSilence;
};

} // namespace VST3Binding
