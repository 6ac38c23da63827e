// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/vst3/AudioProcessing.h"

#include "core/ForEachControl.h"
#include "core/MainThreadWrites.h"
#include "core/ValueMapping.h"
#include "host/vst3/CVSTMidiEventList.h"
#include "host/vst3/CVSTParamUpdateQueue.h"
#include "host/vst3/FixedParameterActions.h"
#include "host/vst3/MidiEventDispatch.h"

#include "pluginterfaces/vst/ivstevents.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace VST3Binding
{

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{

// Caps the channels of the per-frame path and of the silent synth input; the fixed-size frame and
// pointer arrays below are sized by it.
constexpr uint32_t kMaxFrameChannels = 2;

// Normalized values from the host are 0..1; anything else is limited, NaN refused.
std::optional<double> usableNormalized(ParamValue value)
{
    // The NaN test must come first: std::clamp compares with <, so a NaN would pass through
    // unchanged. Finite values are limited, e.g. 1.3 becomes 1.0 and -0.2 becomes 0.0.
    if (std::isnan(value))
        return std::nullopt;
    return std::clamp(value, 0.0, 1.0);
}

// The bus's buffers of the block's sample size; both share one pointer.
template <typename Sample> Sample** channelBuffers(const AudioBusBuffers& bus);

template <> Sample32** channelBuffers<Sample32>(const AudioBusBuffers& bus)
{
    return bus.channelBuffers32;
}

template <> Sample64** channelBuffers<Sample64>(const AudioBusBuffers& bus)
{
    return bus.channelBuffers64;
}

} // namespace

AudioProcessing::AudioProcessing() = default;

AudioProcessing::~AudioProcessing() = default;

// attach reads sampleAccurate, so this must run before it. Each ramp queue keeps the address of
// rampGranularity, so a later call here reaches every existing queue.
void AudioProcessing::adoptFlags(const CPlugIn& plugIn)
{
    sampleAccurate = plugIn.sampleAccurateControls != 0;
    rampGranularity = plugIn.controlGranularity;
}

void AudioProcessing::attach(CPlugIn& plugIn)
{
    // The list is owned here and announced to the plug-in through a host message; detach releases
    // it, after which process skips the per-block event start.
    midiEventList = std::make_unique<CVSTMidiEventList>(&plugIn);
    HostMessage message;
    message.midiEventList = midiEventList.get();
    plugIn.hostMessage(kHostMessageMidiEventList, &message);

    // One ramp queue per control, indexed by control position, which is how applyControlChange
    // finds them. The list is rebuilt rather than appended to, so a repeated attach does not leave
    // stale queues.
    if (sampleAccurate)
    {
        rampQueues.clear();
        for (uint32_t position = 0; position < plugIn.controlCount; ++position)
            rampQueues.push_back(std::make_unique<CVSTParamUpdateQueue>(&rampGranularity));
    }
}

// After this, applyControlChange finds no ramp queue and unlinks controls, and emitMeterOutput has
// no meters to post.
void AudioProcessing::detach()
{
    meterParameterIds.clear();
    rampQueues.clear();
    midiEventList.reset();
}

// Only synths get a silent input. The length is at least one sample so that processBlock's part
// loop always advances: a maximum block of 0 still gives a 1-sample buffer.
void AudioProcessing::prepare(const CPlugIn& plugIn, int32 maxSamplesPerBlock)
{
    if (plugIn.isSynth)
        synthSilence.assign(static_cast<size_t>(std::max(maxSamplesPerBlock, 1)), 0.0f);
}

void AudioProcessing::addMeter(int32 parameterId)
{
    meterParameterIds.push_back(parameterId);
}

// The result is the smallest of the effect's channels, the first output bus's and, for an effect,
// the first input bus's; a negative count counts as 0. Example: effect 2, host output 2, host
// input 1 gives 1.
uint32_t AudioProcessing::channelCount(const CPlugIn& plugIn, const ProcessData& data,
                                       uint32_t outputChannels) const
{
    uint32_t channels = outputChannels;
    // Never address more channels than the host actually handed over.
    if (data.numOutputs > 0 && data.outputs)
        channels =
            std::min(channels, static_cast<uint32_t>(std::max(data.outputs[0].numChannels, 0)));
    if (!plugIn.isSynth && data.numInputs > 0 && data.inputs)
        channels =
            std::min(channels, static_cast<uint32_t>(std::max(data.inputs[0].numChannels, 0)));
    return channels;
}

// Only the 32-bit pointers are tested, which also covers 64-bit blocks since both share one
// pointer. A synth needs no input bus; every checked channel up to channels must be non-null.
bool AudioProcessing::hasAudioBuffers(const CPlugIn& plugIn, const ProcessData& data,
                                      uint32_t channels) const
{
    auto busHasBuffers = [channels](int32 busCount, const AudioBusBuffers* buses)
    {
        if (busCount < 1 || !buses || !buses[0].channelBuffers32)
            return false;
        for (uint32_t channel = 0; channel < channels; ++channel)
        {
            if (!buses[0].channelBuffers32[channel])
                return false;
        }
        return true;
    };
    if (channels == 0 || data.numSamples < 0 || !busHasBuffers(data.numOutputs, data.outputs))
        return false;
    return plugIn.isSynth || busHasBuffers(data.numInputs, data.inputs);
}

// The side chain is the second input bus; it counts only when the layout activated it and the host
// supplied buffers for it.
bool AudioProcessing::sideChainPresent(const ProcessData& data, const ProcessBuses& buses)
{
    return buses.sideChainActive && data.numInputs > 1 && data.inputs[1].channelBuffers32;
}

// A 64-bit block reaches the effect only when the buses allow double samples; otherwise the call
// returns after the parameter changes, leaving the outputs untouched.
void AudioProcessing::process(CPlugIn& plugIn, ProcessData& data, const ProcessBuses& buses,
                              MainThreadWrites& mainThreadWrites)
{
    // The main thread's writes come first: this block's own parameter changes are newer. Both
    // also apply in a call without buffers (a flush), in which hosts deliver parameter changes
    // while the transport stands or right before they save; only the audio work and the time
    // information wait for a call with buffers.
    mainThreadWrites.applyAll(plugIn);
    applyParameterChanges(plugIn, data);

    const uint32_t channels = channelCount(plugIn, data, buses.outputChannels);
    const bool doubles = data.symbolicSampleSize == kSample64;
    if ((doubles && !buses.doubleSamples) || !hasAudioBuffers(plugIn, data, channels))
        return;
    if (doubles)
        silenceOutputsBeyond<Sample64>(data, channels);
    else
        silenceOutputsBeyond<Sample32>(data, channels);

    // The plug-in fades to the dry input itself, its engine running on under the bypass.
    plugIn.hostBypass = !plugIn.isSynth && isBypassed();

    // Both live on through processFrames, which advances timeInfo each frame and resends the same
    // message.
    HostTimeInfo timeInfo;
    HostMessage message;
    if (data.processContext)
    {
        fillTimeInfo(*data.processContext, plugIn.sampleRate, timeInfo);
        message.timeInfo = &timeInfo;
        plugIn.hostMessage(kHostMessageTimeInfo, &message);
    }

    if (midiEventList)
        midiEventList->startBlock(data.inputEvents);
    // Double blocks always go whole-buffer, whatever wantsBufferProcessing says; the side chain is
    // offered only to the 32-bit paths.
    const bool withSideChain = sideChainPresent(data, buses);
    if (doubles)
        processDoubleBlock(plugIn, data, channels);
    else if (plugIn.wantsBufferProcessing)
        processBlock(plugIn, data, channels, withSideChain);
    else
        processFrames(plugIn, data, channels, withSideChain, message, timeInfo);
}

// The project position is cut to 32 bits, and seconds follow from it: 88200 samples at 44100 Hz
// give 2.0 seconds.
void AudioProcessing::fillTimeInfo(const ProcessContext& context, int32_t sampleRate,
                                   HostTimeInfo& timeInfo)
{
    timeInfo.tempo = context.tempo;
    timeInfo.timeSigNumerator = static_cast<float>(context.timeSigNumerator);
    timeInfo.timeSigDenominator = context.timeSigDenominator;
    timeInfo.samplePosition = static_cast<uint32_t>(context.projectTimeSamples);
    timeInfo.seconds = static_cast<double>(timeInfo.samplePosition) * (1.0 / sampleRate);
}

// A host that hands over more output channels than the effect has gets silence on the rest.
template <typename Sample>
void AudioProcessing::silenceOutputsBeyond(ProcessData& data, uint32_t channels)
{
    // With 4 host output channels and channels equal to 2, channels 2 and 3 are zeroed for the
    // whole block; null channel pointers are skipped.
    AudioBusBuffers& output = data.outputs[0];
    Sample** buffers = channelBuffers<Sample>(output);
    for (int32 channel = static_cast<int32>(channels); channel < output.numChannels; ++channel)
    {
        if (buffers[channel])
            std::fill_n(buffers[channel], data.numSamples, Sample{0});
    }
}

// The side chain is handed over once for the whole block, before the main processing it belongs
// to.
void AudioProcessing::processBlock(CPlugIn& plugIn, ProcessData& data, uint32_t channels,
                                   bool withSideChain)
{
    if (withSideChain)
    {
        AuxInputInfo aux;
        aux.channelBuffers = data.inputs[1].channelBuffers32;
        aux.channelCount = static_cast<uint32_t>(std::max(data.inputs[1].numChannels, 0));
        aux.valid = true;
        plugIn.processAuxInput(&aux);
    }
    float** out = data.outputs[0].channelBuffers32;
    const auto frames = static_cast<uint32_t>(data.numSamples);
    if (!plugIn.isSynth)
    {
        plugIn.processBuffers(data.inputs[0].channelBuffers32, out, channels, frames);
    }
    else if (!synthSilence.empty())
    {
        // The silent input is as long as the largest block announced; longer blocks go in parts.
        const auto part = static_cast<uint32_t>(synthSilence.size());
        float* silence = synthSilence.data();
        float* silentInputs[kMaxFrameChannels] = {silence, silence};
        // Example: a 512-sample silence buffer and a 1200-frame block give parts of 512, 512 and
        // 176. A mono output passes out[0] as both part pointers.
        for (uint32_t done = 0; done < frames; done += part)
        {
            float* outParts[kMaxFrameChannels] = {
                out[0] + done, out[std::min(channels, kMaxFrameChannels) - 1] + done};
            plugIn.processBuffers(silentInputs, outParts, std::min(channels, kMaxFrameChannels),
                                  std::min(part, frames - done));
        }
    }
    emitMeterOutput(plugIn, data, false);
}

// No side chain and no synth silence here; the input pointers go to the effect as the host gave
// them.
void AudioProcessing::processDoubleBlock(CPlugIn& plugIn, ProcessData& data, uint32_t channels)
{
    plugIn.processDoubleBuffers(data.inputs[0].channelBuffers64, data.outputs[0].channelBuffers64,
                                channels, static_cast<uint32_t>(data.numSamples));
    emitMeterOutput(plugIn, data, false);
}

// Events are read in list order and each is dispatched just before the frame equal to its
// sampleOffset, so the list must be sorted by offset; an event whose offset is never reached stops
// later events from being dispatched.
void AudioProcessing::processFrames(CPlugIn& plugIn, ProcessData& data, uint32_t channels,
                                    bool withSideChain, HostMessage& message,
                                    HostTimeInfo& timeInfo)
{
    const uint32_t frameChannels = std::min(channels, kMaxFrameChannels);
    IEventList* events = data.inputEvents;
    Event event{};
    bool eventPending =
        events && events->getEventCount() > 0 && events->getEvent(0, event) == kResultOk;
    int32 nextEvent = 1;

    for (int32 frame = 0; frame < data.numSamples; ++frame)
    {
        // Only the first channel, and the second when the side chain is stereo, is copied; the
        // rest of sideFrame stays zero.
        if (withSideChain)
        {
            const AudioBusBuffers& sideChain = data.inputs[1];
            float sideFrame[kMaxFrameChannels] = {};
            sideFrame[0] = sideChain.channelBuffers32[0][frame];
            if (sideChain.numChannels == 2)
                sideFrame[1] = sideChain.channelBuffers32[1][frame];
            AuxInputInfo aux;
            aux.frameSamples = sideFrame;
            aux.channelCount = static_cast<uint32_t>(std::max(sideChain.numChannels, 0));
            aux.valid = true;
            plugIn.processAuxInput(&aux);
        }
        // Several events at the same offset are all dispatched before that frame is processed.
        while (eventPending && event.sampleOffset == frame)
        {
            dispatchFrameEvent(plugIn, event);
            eventPending = events->getEvent(nextEvent++, event) == kResultOk;
        }
        float inFrame[kMaxFrameChannels] = {};
        float outFrame[kMaxFrameChannels] = {};
        if (!plugIn.isSynth)
        {
            for (uint32_t channel = 0; channel < frameChannels; ++channel)
                inFrame[channel] = data.inputs[0].channelBuffers32[channel][frame];
        }
        plugIn.processFrame(inFrame, outFrame, frameChannels, frameChannels);
        for (uint32_t channel = 0; channel < frameChannels; ++channel)
            data.outputs[0].channelBuffers32[channel][frame] = outFrame[channel];

        // The position is advanced after the frame and announced again, so the next frame sees its
        // own time: a block starting at 1000 processes frame 0 at 1000, then announces 1001.
        timeInfo.samplePosition += 1;
        timeInfo.seconds = static_cast<double>(timeInfo.samplePosition) * (1.0 / plugIn.sampleRate);
        plugIn.hostMessage(kHostMessageTimeInfo, &message);
    }
    emitMeterOutput(plugIn, data, true);
}

// Without an output change list nothing is reported. The whole-block paths pass withValues false
// and post 0.0; only the per-frame path reads each meter's current level.
void AudioProcessing::emitMeterOutput(const CPlugIn& plugIn, ProcessData& data,
                                      bool withValues) const
{
    if (!data.outputParameterChanges)
        return;
    for (size_t k = 0; k < meterParameterIds.size(); ++k)
    {
        // The stored id is used both as the control's position and as the parameter id, and the
        // point's sample offset is the meter's place k in the list.
        const auto position = static_cast<uint32_t>(meterParameterIds[k]);
        const ControlRecord* control =
            position < plugIn.controlCount ? plugIn.controlArray[position] : nullptr;
        if (!control || !control->meterSource)
            continue;
        int32 queueIndex = 0;
        IParamValueQueue* queue = data.outputParameterChanges->addParameterData(
            static_cast<ParamID>(position), queueIndex);
        if (!queue)
            continue;
        const double level = withValues ? static_cast<double>(*control->meterSource) : 0.0;
        int32 pointIndex = 0;
        queue->addPoint(static_cast<int32>(k), level, pointIndex);
    }
}

// --- Parameter changes -----------------------------------------------------------------------

void AudioProcessing::applyParameterChanges(CPlugIn& plugIn, ProcessData& data)
{
    // Only each queue's last point is applied at once, as the block's final value; with
    // sample-accurate controls the whole queue is also handed to the control's ramp.
    IParameterChanges* changes = data.inputParameterChanges;
    if (!changes)
        return;
    const int32 queueCount = changes->getParameterCount();
    for (int32 index = 0; index < queueCount; ++index)
    {
        IParamValueQueue* queue = changes->getParameterData(index);
        if (!queue)
            continue;
        const int32 pointCount = queue->getPointCount();
        if (pointCount <= 0)
            return; // an empty queue ends this block's changes
        int32 offset = 0;
        ParamValue value = 0.0;
        if (queue->getPoint(pointCount - 1, offset, value) != kResultOk)
            continue;
        const std::optional<double> normalized = usableNormalized(value);
        if (!normalized)
            continue;
        // Ids below the control count address controls by position; all others go to the fixed
        // parameters such as bypass.
        const ParamID id = queue->getParameterId();
        if (id < plugIn.controlCount)
            applyControlChange(plugIn, id, *normalized, queue, data.numSamples);
        else
            applyFixedParameterChange(plugIn, bypass, id, *normalized);
    }
}

// The normalized value is mapped to the control's linear position before it is set, so the plug-in
// sees its own scale rather than the host's 0..1.
void AudioProcessing::applyControlChange(CPlugIn& plugIn, uint32_t position, double normalized,
                                         IParamValueQueue* queue, int32 numSamples)
{
    ControlRecord* control = plugIn.controlArray[position];
    if (!control)
        return;
    const float linearPosition =
        ValueMapping::controlLinearPosition(*control, static_cast<float>(normalized), true);
    // The ramp queue is restarted with this block's queue and length and linked to the control;
    // otherwise the link is cleared, so no queue from an earlier block stays attached.
    if (sampleAccurate && position < rampQueues.size())
    {
        rampQueues[position]->startBlock(numSamples, queue);
        control->hostParameterLink = rampQueues[position].get();
    }
    else
    {
        control->hostParameterLink = nullptr;
    }
    plugIn.setNormalizedControlValue(position, linearPosition);
}

} // namespace VST3Binding
