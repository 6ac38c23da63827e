// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/Processor.h"

#include "host/CVSTMidiEventList.h"
#include "host/CVSTParamUpdateQueue.h"
#include "host/ControlParameterFactory.h"
#include "host/FixedParameters.h"
#include "host/HostStateStream.h"
#include "host/MidiEventDispatch.h"
#include "host/ParameterText.h"
#include "host/mapping/HostStateRecord.h"
#include "host/mapping/ValueMapping.h"

#include "pluginterfaces/base/fstrdefs.h"
#include "pluginterfaces/base/ustring.h"
#include "pluginterfaces/vst/ivstevents.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <optional>

namespace VST3Binding
{

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{

// Per-frame processing, bypass copying and the synth's block path address at most two channels.
constexpr uint32_t kMaxFrameChannels = 2;
// Assignable button parameter kFirstButtonId + n notifies plug-in control id 50 + n through
// controlChanged.
constexpr uint32_t kFirstButtonControlId = 50;
// Used with kJoystickPresetScale to turn a preset's stored joystick pair into axis values in
// recallFactoryPreset.
constexpr double kSqrt2 = 1.41421356;
// The preset joystick positions are stored rotated and a little beyond the unit square.
constexpr double kJoystickPresetScale = 1.414;

// Sample rates arrive as doubles; the plug-in keeps whole hertz.
int32_t wholeSampleRate(double sampleRate)
{
    // The negated comparison also catches NaN, so NaN, zero and negative rates all give 0.
    if (!(sampleRate > 0.0))
        return 0;
    // Truncated, not rounded: 44100.7 gives 44100. Rates beyond int32 are capped instead of
    // overflowing.
    return static_cast<int32_t>(
        std::min(std::trunc(sampleRate), static_cast<double>(std::numeric_limits<int32_t>::max())));
}

// Normalized values from the host are 0..1; anything else is limited, NaN refused.
std::optional<double> usableNormalized(ParamValue value)
{
    if (std::isnan(value))
        return std::nullopt;
    // Example: −0.2 gives 0.0 and 1.3 gives 1.0.
    return std::clamp(value, 0.0, 1.0);
}

bool isKnownDataType(uint32_t dataType)
{
    // kControlDataNone and every value above it mark controls whose values are neither restored
    // nor sent to the controller.
    return dataType < kControlDataNone;
}

} // namespace

Processor::Processor(PlugInCreator creator) : plugInCreator(creator)
{
    // The plug-in is created at construction so that latency and bus choices exist before
    // initialize. A failure here is retried by every later ensurePlugIn call.
    ensurePlugIn();
}

Processor::~Processor() = default;

FUnknown* Processor::createInstance(void*)
{
    auto* processor = new (std::nothrow) Processor();
    // The cast picks the one IAudioProcessor base, so the FUnknown pointer is unambiguous.
    // Allocation failure returns null instead of throwing.
    return processor ? static_cast<IAudioProcessor*>(processor) : nullptr;
}

bool Processor::ensurePlugIn()
{
    if (plugIn)
        return true;
    // A missing creator or a null result leaves plugIn empty and returns false, so callers bail
    // out instead of dereferencing it.
    plugIn.reset(plugInCreator ? plugInCreator() : nullptr);
    if (!plugIn)
        return false;
    // initialize must run before the fields below are read, since they are cached once and not
    // re-read.
    plugIn->initialize();
    // Truncated to whole samples. A negative value is kept here and reported as 0 by
    // getLatencySamples.
    cachedLatency = static_cast<int32>(std::trunc(plugIn->latencySamples));
    auxInputEnabled = plugIn->hasAuxInput != 0;
    sampleAccurate = plugIn->sampleAccurateControls != 0;
    // The ramp queues hold a pointer to this member, so it must outlive them.
    rampGranularity = plugIn->controlGranularity;
    return true;
}

// --- Set-up ---------------------------------------------------------------------------------

tresult PLUGIN_API Processor::initialize(FUnknown* context)
{
    // A base failure is passed on unchanged, before any plug-in work.
    const tresult result = SingleComponentEffect::initialize(context);
    if (result != kResultOk)
        return result;
    if (!ensurePlugIn())
        return kResultFalse;

    // The output is always stereo. Only effects get a main input, plus an aux input at bus index 1
    // when the plug-in asks for it; sideChainActive reads that index.
    addAudioOutput(STR16("Audio Output"), SpeakerArr::kStereo);
    if (!plugIn->isSynth)
    {
        addAudioInput(STR16("AudioInput"), SpeakerArr::kStereo);
        if (auxInputEnabled)
            addAudioInput(STR16("AuxInput"), SpeakerArr::kStereo, kAux);
    }
    addEventInput(STR16("Event Input"), 16);

    // The list is owned here and handed to the plug-in by pointer, so it must stay alive until
    // terminate resets it.
    midiEventList = std::make_unique<CVSTMidiEventList>(plugIn.get());
    HostMessage message;
    message.midiEventList = midiEventList.get();
    plugIn->hostMessage(kHostMessageMidiEventList, &message);

    if (sampleAccurate)
    {
        // Cleared first, so a second initialize does not append a second set. There is one queue
        // per control position, indexed by position in applyControlChange.
        rampQueues.clear();
        for (uint32_t position = 0; position < plugIn->controlCount; ++position)
            rampQueues.push_back(std::make_unique<CVSTParamUpdateQueue>(&rampGranularity));
    }
    // Parameters come first, because publishUnits asks factoryPresets() whether the preset list
    // parameter exists.
    publishParameters();
    publishUnits();
    return kResultOk;
}

tresult PLUGIN_API Processor::terminate()
{
    // Everything initialize built is released before the base terminates.
    meterParameterIds.clear();
    rampQueues.clear();
    midiEventList.reset();
    units.clear();
    return SingleComponentEffect::terminate();
}

void Processor::publishParameters()
{
    for (uint32_t position = 0; position < plugIn->controlCount; ++position)
    {
        // A parameter's id is its control position. Null records and unpublished types leave gaps
        // in the ids.
        const ControlRecord* control = plugIn->controlArray[position];
        if (!control)
            continue;
        Parameter* parameter =
            createControlParameter(*control, position, plugIn->getControlValue(position));
        if (!parameter)
            continue;
        // Meter positions are remembered so emitMeterOutput can report their levels each block.
        if (control->controlType == kControlTypeMeter)
            meterParameterIds.push_back(static_cast<int32>(position));
        parameters.addParameter(parameter);
    }
    // Fixed parameters come after the controls and use the ids from FixedParameters.
    publishFixedParameters();
}

void Processor::addRange(ParamID id, const char* title, double defaultNormalized, int32 flags,
                         int32 precision)
{
    // Each fixed parameter is a plain 0..1 range with no units in the root unit. The 0 step count
    // makes it continuous.
    auto* parameter = new RangeParameter(UString128(title), id, STR16(""), 0.0, 1.0,
                                         defaultNormalized, 0, flags, kRootUnitId);
    parameter->setPrecision(precision);
    parameters.addParameter(parameter);
}

void Processor::publishFixedParameters()
{
    for (const FixedParameter& fixed : kJoystickParameters)
        addRange(fixed.id, fixed.title, fixed.defaultNormalized, fixed.flags, fixed.precision);
    // Only named buttons are published; an empty name leaves that id unused.
    for (uint32_t button = 0; button < kAssignableButtonCount; ++button)
    {
        const std::string& name = plugIn->assignableButtonNames[button];
        if (!name.empty())
            addRange(kFirstButtonId + button, name.c_str(), 0.0, kAutomate, kButtonPrecision);
    }
    for (const FixedParameter& fixed : kBypassAndMidiParameters)
        addRange(fixed.id, fixed.title, fixed.defaultNormalized, fixed.flags, fixed.precision);

    // The preset list exists only when at least one name is non-empty.
    const bool anyPreset = std::any_of(plugIn->presetNames.begin(), plugIn->presetNames.end(),
                                       [](const std::string& name) { return !name.empty(); });
    if (!anyPreset)
        return;
    auto* presets = new StringListParameter(
        STR16("Factory Presets"), kFactoryPresetsId, nullptr,
        ParameterInfo::kIsProgramChange | ParameterInfo::kIsList, kPresetsUnitId);
    // Empty names are skipped, so the list holds the non-empty names in order.
    for (const std::string& name : plugIn->presetNames)
    {
        if (!name.empty())
            presets->appendString(UString128(name.c_str()));
    }
    parameters.addParameter(presets);
}

void Processor::publishUnits()
{
    // The presets unit carries the program list id only when the list parameter exists, otherwise
    // no list.
    const ProgramListID presetList = factoryPresets() ? kFactoryPresetListId : kNoProgramListId;
    units.clear();
    // owned() takes over the reference from new, so units holds the only one.
    units.push_back(owned(new Unit(STR16("RootUnit"), kRootUnitIdOfProduct, kRootUnitId)));
    units.push_back(
        owned(new Unit(STR16("PresetsUnit"), kPresetsUnitId, kRootUnitIdOfProduct, presetList)));
}

Parameter* Processor::factoryPresets() const
{
    // Null when no preset names exist. Several methods use this as the "has presets" test.
    return parameters.getParameter(kFactoryPresetsId);
}

tresult PLUGIN_API Processor::setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                                 SpeakerArrangement* outputs, int32 numOuts)
{
    // Exactly one output bus is required in every case.
    if (!ensurePlugIn() || numOuts != 1 || !outputs)
        return kResultFalse;
    // A synth takes no inputs and a stereo output. An effect takes one input whose arrangement
    // equals the output's.
    const bool accepted = plugIn->isSynth ? numIns == 0 && outputs[0] == SpeakerArr::kStereo
                                          : numIns == 1 && inputs && inputs[0] == outputs[0];
    if (!accepted)
        return kResultFalse;
    return SingleComponentEffect::setBusArrangements(inputs, numIns, outputs, numOuts);
}

tresult PLUGIN_API Processor::setupProcessing(ProcessSetup& setup)
{
    // The base stores processSetup, which the lines below read.
    const tresult result = SingleComponentEffect::setupProcessing(setup);
    if (result != kResultOk || !ensurePlugIn())
        return result;
    // Example: 48000.0 Hz becomes 48000.
    plugIn->sampleRate = wholeSampleRate(processSetup.sampleRate);
    plugIn->prepareToProcess();
    // The synth's silent input is as long as the largest announced block, at least one sample.
    if (plugIn->isSynth)
        synthSilence.assign(static_cast<size_t>(std::max(processSetup.maxSamplesPerBlock, 1)),
                            0.0f);
    return result;
}

tresult PLUGIN_API Processor::setActive(TBool state)
{
    // The audio thread is not processing during this call.
    if (plugIn)
        pendingJoystick.applyTo(*plugIn);
    // Only activation re-prepares, with the rate from the last setupProcessing. Deactivation just
    // clears the flag.
    if (state && ensurePlugIn())
    {
        plugIn->sampleRate = wholeSampleRate(processSetup.sampleRate);
        plugIn->prepareToProcess();
    }
    // Release pairs with the acquire in mainThreadNotification, so the main thread sees the flag
    // after the state above.
    processingActive.store(state != 0, std::memory_order_release);
    return kResultOk;
}

uint32 PLUGIN_API Processor::getLatencySamples()
{
    // A negative cached latency is reported as 0.
    return static_cast<uint32>(std::max(cachedLatency, 0));
}

uint32 PLUGIN_API Processor::getTailSamples()
{
    if (!plugIn)
        return 0;
    // Only the exact value 1 means an infinite tail.
    if (plugIn->infiniteTail == 1)
        return kInfiniteTail;
    // Example: 500 ms at 48000 Hz gives 24000 samples.
    const double tailSamples = plugIn->tailMs / 1000.0 * processSetup.sampleRate;
    // NaN, zero and negative tails report 0.
    if (!(tailSamples > 0.0))
        return 0;
    // Capped one below kInfiniteTail, so a long finite tail is never read as infinite.
    return static_cast<uint32>(
        std::min(std::trunc(tailSamples), static_cast<double>(kInfiniteTail - 1)));
}

// --- Processing ------------------------------------------------------------------------------

uint32_t Processor::processChannelCount(const ProcessData& data) const
{
    const AudioBus* output = getAudioOutput(0);
    // Starts from the arrangement's channel count, for example 2 for stereo. A missing bus gives
    // 0.
    uint32_t channels =
        output ? static_cast<uint32_t>(SpeakerArr::getChannelCount(output->getArrangement())) : 0;
    // Never address more channels than the host actually handed over.
    if (data.numOutputs > 0 && data.outputs)
        channels =
            std::min(channels, static_cast<uint32_t>(std::max(data.outputs[0].numChannels, 0)));
    if (!plugIn->isSynth && data.numInputs > 0 && data.inputs)
        channels =
            std::min(channels, static_cast<uint32_t>(std::max(data.inputs[0].numChannels, 0)));
    return channels;
}

bool Processor::hasAudioBuffers(const ProcessData& data, uint32_t channels) const
{
    auto busHasBuffers = [channels](int32 busCount, const AudioBusBuffers* buses)
    {
        // Only bus 0 is checked, and only its first `channels` pointers.
        if (busCount < 1 || !buses || !buses[0].channelBuffers32)
            return false;
        for (uint32_t channel = 0; channel < channels; ++channel)
        {
            if (!buses[0].channelBuffers32[channel])
                return false;
        }
        return true;
    };
    // Zero channels or a negative sample count means the block is not processed.
    if (channels == 0 || data.numSamples < 0 || !busHasBuffers(data.numOutputs, data.outputs))
        return false;
    // A synth needs no input buffers.
    return plugIn->isSynth || busHasBuffers(data.numInputs, data.inputs);
}

tresult PLUGIN_API Processor::process(ProcessData& data)
{
    if (!plugIn)
        return kResultFalse;
    const uint32_t channels = processChannelCount(data);
    if (!hasAudioBuffers(data, channels))
        return kResultOk;

    // Reconfiguration asked for by the main thread (state, presets) happens here, before this
    // block's own parameter changes, which are newer.
    plugIn->applyPendingControlChanges();
    // The pending joystick goes after the main thread's queued changes and before the block's host
    // changes.
    pendingJoystick.applyTo(*plugIn);
    applyParameterChanges(data);

    // Bypass only applies to effects. Meters then report 0.
    if (!plugIn->isSynth && bypass.load(std::memory_order_relaxed))
    {
        copyInputToOutput(data, channels);
        emitMeterOutput(data, false);
        return kResultOk;
    }

    HostTimeInfo timeInfo;
    HostMessage message;
    if (data.processContext)
    {
        // Time info is sent once here, only when the host supplies a context. processFrames
        // advances it per sample.
        fillTimeInfo(*data.processContext, plugIn->sampleRate, timeInfo);
        message.timeInfo = &timeInfo;
        plugIn->hostMessage(kHostMessageTimeInfo, &message);
    }

    if (midiEventList)
        midiEventList->startBlock(data.inputEvents);
    // The plug-in chooses between whole-buffer and per-sample processing.
    if (plugIn->wantsBufferProcessing)
        processBlock(data, channels);
    else
        processFrames(data, channels, message, timeInfo);
    return kResultOk;
}

void Processor::fillTimeInfo(const ProcessContext& context, int32_t sampleRate,
                             HostTimeInfo& timeInfo)
{
    timeInfo.tempo = context.tempo;
    timeInfo.timeSigNumerator = static_cast<float>(context.timeSigNumerator);
    timeInfo.timeSigDenominator = context.timeSigDenominator;
    // The sample position is cut to 32 bits.
    timeInfo.samplePosition = static_cast<uint32_t>(context.projectTimeSamples);
    // Seconds come from the sample position: 96000 at 48000 Hz gives 2.0.
    timeInfo.seconds = static_cast<double>(timeInfo.samplePosition) * (1.0 / sampleRate);
}

void Processor::copyInputToOutput(ProcessData& data, uint32_t channels) const
{
    // At most two channels are copied, numSamples each.
    const uint32_t copied = std::min(channels, kMaxFrameChannels);
    for (uint32_t channel = 0; channel < copied; ++channel)
    {
        const float* in = data.inputs[0].channelBuffers32[channel];
        float* out = data.outputs[0].channelBuffers32[channel];
        std::copy(in, in + data.numSamples, out);
    }
}

bool Processor::sideChainActive(const ProcessData& data) const
{
    const AudioBus* sideChain = getAudioInput(1);
    // All must hold: the plug-in wants aux input, the bus exists, the host activated it, and the
    // host passed a second input with buffers.
    return auxInputEnabled && sideChain && sideChain->isActive() && data.numInputs > 1 &&
           data.inputs[1].channelBuffers32;
}

void Processor::processBlock(ProcessData& data, uint32_t channels)
{
    if (sideChainActive(data))
    {
        // The block path hands the side chain over once as whole buffers, before the main
        // processing.
        AuxInputInfo aux;
        aux.channelBuffers = data.inputs[1].channelBuffers32;
        aux.channelCount = static_cast<uint32_t>(std::max(data.inputs[1].numChannels, 0));
        aux.valid = true;
        plugIn->processAuxInput(&aux);
    }
    float** out = data.outputs[0].channelBuffers32;
    const auto frames = static_cast<uint32_t>(data.numSamples);
    if (!plugIn->isSynth)
    {
        // An effect gets the host's buffers directly, with the channel count from
        // processChannelCount.
        plugIn->processBuffers(data.inputs[0].channelBuffers32, out, channels, frames);
    }
    else if (!synthSilence.empty())
    {
        // The silent input is as long as the largest block announced; longer blocks go in parts.
        const auto part = static_cast<uint32_t>(synthSilence.size());
        // Both input channels share the one zero buffer.
        float* silence = const_cast<float*>(synthSilence.data());
        float* silentInputs[kMaxFrameChannels] = {silence, silence};
        // Example: a 512-sample silence and a 1200-sample block give parts of 512, 512 and 176.
        for (uint32_t done = 0; done < frames; done += part)
        {
            float* outParts[kMaxFrameChannels] = {
                out[0] + done, out[std::min(channels, kMaxFrameChannels) - 1] + done};
            plugIn->processBuffers(silentInputs, outParts, std::min(channels, kMaxFrameChannels),
                                   std::min(part, frames - done));
        }
    }
    // Meters report 0 after block processing.
    emitMeterOutput(data, false);
}

void Processor::processFrames(ProcessData& data, uint32_t channels, HostMessage& message,
                              HostTimeInfo& timeInfo)
{
    const uint32_t frameChannels = std::min(channels, kMaxFrameChannels);
    IEventList* events = data.inputEvents;
    Event event{};
    // The first event is fetched up front. Events are taken in list order, so they must be sorted
    // by sampleOffset; one whose offset is never reached holds back all later ones.
    bool eventPending =
        events && events->getEventCount() > 0 && events->getEvent(0, event) == kResultOk;
    int32 nextEvent = 1;
    const bool withSideChain = sideChainActive(data);

    for (int32 frame = 0; frame < data.numSamples; ++frame)
    {
        if (withSideChain)
        {
            const AudioBusBuffers& sideChain = data.inputs[1];
            // Zero-filled, so a mono side chain leaves the second channel at 0.
            float sideFrame[kMaxFrameChannels] = {};
            sideFrame[0] = sideChain.channelBuffers32[0][frame];
            if (sideChain.numChannels == 2)
                sideFrame[1] = sideChain.channelBuffers32[1][frame];
            AuxInputInfo aux;
            aux.frameSamples = sideFrame;
            aux.channelCount = static_cast<uint32_t>(std::max(sideChain.numChannels, 0));
            aux.valid = true;
            plugIn->processAuxInput(&aux);
        }
        // Every event at this frame is dispatched before the frame is processed.
        while (eventPending && event.sampleOffset == frame)
        {
            dispatchFrameEvent(*plugIn, event);
            eventPending = events->getEvent(nextEvent++, event) == kResultOk;
        }
        // A synth always gets zero input.
        float inFrame[kMaxFrameChannels] = {};
        float outFrame[kMaxFrameChannels] = {};
        if (!plugIn->isSynth)
        {
            for (uint32_t channel = 0; channel < frameChannels; ++channel)
                inFrame[channel] = data.inputs[0].channelBuffers32[channel][frame];
        }
        // The input and output channel counts are the same, at most two.
        plugIn->processFrame(inFrame, outFrame, frameChannels, frameChannels);
        for (uint32_t channel = 0; channel < frameChannels; ++channel)
            data.outputs[0].channelBuffers32[channel][frame] = outFrame[channel];

        // Time info is advanced one sample after each frame and re-sent, so the plug-in sees every
        // sample's position.
        timeInfo.samplePosition += 1;
        timeInfo.seconds =
            static_cast<double>(timeInfo.samplePosition) * (1.0 / plugIn->sampleRate);
        plugIn->hostMessage(kHostMessageTimeInfo, &message);
    }
    // Only the per-sample path reports real meter levels.
    emitMeterOutput(data, true);
}

void Processor::emitMeterOutput(ProcessData& data, bool withValues) const
{
    if (!data.outputParameterChanges)
        return;
    for (size_t k = 0; k < meterParameterIds.size(); ++k)
    {
        // Meter ids are control positions, so each is checked against controlCount again.
        const auto position = static_cast<uint32_t>(meterParameterIds[k]);
        const ControlRecord* control =
            position < plugIn->controlCount ? plugIn->controlArray[position] : nullptr;
        if (!control || !control->meterSource)
            continue;
        int32 queueIndex = 0;
        IParamValueQueue* queue = data.outputParameterChanges->addParameterData(
            static_cast<ParamID>(position), queueIndex);
        if (!queue)
            continue;
        // Without values the level is 0, which resets the host's meter.
        const double level = withValues ? static_cast<double>(*control->meterSource) : 0.0;
        int32 pointIndex = 0;
        // The point's sample offset is the meter's index in the list.
        queue->addPoint(static_cast<int32>(k), level, pointIndex);
    }
}

// --- Parameter changes -----------------------------------------------------------------------

void Processor::applyParameterChanges(ProcessData& data)
{
    IParameterChanges* changes = data.inputParameterChanges;
    if (!changes)
        return;
    // Each queue is one parameter. Only its last point is applied here; sample-accurate plug-ins
    // read the earlier points through the ramp queue.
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
        // A queue whose last point cannot be read is skipped.
        if (queue->getPoint(pointCount - 1, offset, value) != kResultOk)
            continue;
        const std::optional<double> normalized = usableNormalized(value);
        if (!normalized)
            continue;
        const ParamID id = queue->getParameterId();
        // Ids below controlCount are control positions. Everything else is a fixed parameter.
        if (id < plugIn->controlCount)
            applyControlChange(id, *normalized, queue, data.numSamples);
        else
            applyFixedParameterChange(id, *normalized);
    }
}

void Processor::applyControlChange(uint32_t position, double normalized, IParamValueQueue* queue,
                                   int32 numSamples)
{
    ControlRecord* control = plugIn->controlArray[position];
    if (!control)
        return;
    // The host's normalized value becomes the plug-in's linear control position.
    const float linearPosition =
        controlLinearPosition(*control, static_cast<float>(normalized), true);
    // With sample-accurate controls the block's queue is installed as the control's host link, so
    // the plug-in can follow the ramp. Otherwise the link is cleared, so a stale queue is never
    // read.
    if (sampleAccurate && position < rampQueues.size())
    {
        rampQueues[position]->startBlock(numSamples, queue);
        control->hostParameterLink = rampQueues[position].get();
    }
    else
    {
        control->hostParameterLink = nullptr;
    }
    plugIn->setNormalizedControlValue(position, linearPosition, false);
}

namespace
{

// What the audio side does with a change of one of the framework's fixed parameters.
struct FixedParameterAction
{
    // The fixed parameter's id this entry handles.
    ParamID id;
    // Gets the plug-in, the bypass flag and the 0..1 value.
    void (*apply)(CPlugIn& plugIn, std::atomic<bool>& bypass, double value);
};

double bipolar(double value)
{
    // Maps 0..1 to −1..1: 0 gives −1, 0.5 gives 0, 1 gives 1.
    return 2.0 * value - 1.0;
}

uint8_t midiData(double value)
{
    return static_cast<uint8_t>(scaledTo127(static_cast<float>(value)));
}

void sendController(CPlugIn& plugIn, uint8_t controller, double value)
{
    // The controller number and its 0..127 value go to the plug-in as a raw MIDI message.
    plugIn.rawMidiMessage(0, controller, midiData(value), 0);
}

// The MIDI channel pressure status on the first channel.
constexpr uint8_t kChannelPressureStatus = 0xD0;
constexpr int32_t kPitchBendLowest = -8192;
constexpr int32_t kPitchBendSteps = 8191;

// One entry per fixed id. Button entries notify regardless of value. Volume, pan and expression
// are MIDI controllers 7, 10 and 11, and the sustain pedal is controller 64, on or off at 0.5.
const FixedParameterAction kFixedParameterActions[] = {
    {kFirstButtonId,
     [](CPlugIn& p, std::atomic<bool>&, double) { p.controlChanged(kFirstButtonControlId); }},
    {kFirstButtonId + 1,
     [](CPlugIn& p, std::atomic<bool>&, double) { p.controlChanged(kFirstButtonControlId + 1); }},
    {kFirstButtonId + 2,
     [](CPlugIn& p, std::atomic<bool>&, double) { p.controlChanged(kFirstButtonControlId + 2); }},
    {kJoystickXId, [](CPlugIn& p, std::atomic<bool>&, double v)
     { p.setJoystickX(static_cast<float>(bipolar(v)), true); }},
    {kJoystickYId, [](CPlugIn& p, std::atomic<bool>&, double v)
     { p.setJoystickY(static_cast<float>(bipolar(v)), true); }},
    {kBypassId, [](CPlugIn&, std::atomic<bool>& bypass, double v)
     { bypass.store(v != 0.0, std::memory_order_relaxed); }},
    {kPitchBendId,
     [](CPlugIn& p, std::atomic<bool>&, double v)
     {
         const double bend = bipolar(v);
         // −1 maps to −8192 exactly. Otherwise the value is scaled by 8191 and truncated: v = 0.75
         // gives bend 0.5, so 4095.
         const int32_t value =
             bend == -1.0 ? kPitchBendLowest : static_cast<int32_t>(bend * kPitchBendSteps);
         p.pitchBendChanged(0, value, static_cast<float>(bend));
     }},
    {kModWheelId,
     [](CPlugIn& p, std::atomic<bool>&, double v) { p.modWheelChanged(0, midiData(v)); }},
    {kMidiVolumeId, [](CPlugIn& p, std::atomic<bool>&, double v) { sendController(p, 7, v); }},
    {kMidiPanId, [](CPlugIn& p, std::atomic<bool>&, double v) { sendController(p, 10, v); }},
    {kMidiExpressionId, [](CPlugIn& p, std::atomic<bool>&, double v) { sendController(p, 11, v); }},
    {kSustainPedalId, [](CPlugIn& p, std::atomic<bool>&, double v)
     { p.rawMidiMessage(0, 64, static_cast<float>(v) > 0.5f ? 127 : 0, 0); }},
    {kChannelPressureId, [](CPlugIn& p, std::atomic<bool>&, double v)
     { p.rawMidiMessage(0, kChannelPressureStatus, midiData(v), 0); }},
    {kAllNotesOffId, [](CPlugIn& p, std::atomic<bool>&, double) { p.noteOff(0, 0, 0, true); }},
};

} // namespace

void Processor::applyFixedParameterChange(ParamID id, double normalized)
{
    // The first entry with a matching id runs. Unknown ids do nothing.
    for (const FixedParameterAction& action : kFixedParameterActions)
    {
        if (action.id == id)
        {
            action.apply(*plugIn, bypass, normalized);
            return;
        }
    }
}

// --- Controller side -------------------------------------------------------------------------

ParamValue PLUGIN_API Processor::normalizedParamToPlain(ParamID tag, ParamValue valueNormalized)
{
    // Forwards to the controller side's conversion.
    return EditController::normalizedParamToPlain(tag, valueNormalized);
}

ParamValue PLUGIN_API Processor::plainParamToNormalized(ParamID tag, ParamValue plainValue)
{
    return EditController::plainParamToNormalized(tag, plainValue);
}

tresult PLUGIN_API Processor::setParamNormalized(ParamID tag, ParamValue value)
{
    // A NaN would be stored as it is and later pick a preset slot out of thin air.
    if (std::isnan(value))
        return kResultFalse;
    // The editor is told of the value whatever the base returns.
    const tresult result = EditController::setParamNormalized(tag, value);
    sendValueChanged(static_cast<int32>(tag), value);
    // Selecting a program in the preset list recalls it into every control.
    if (result == kResultOk && tag == kFactoryPresetsId)
        recallFactoryPreset();
    return result;
}

void Processor::sendValueChanged(int32 parameterIndex, double value)
{
    if (!plugIn)
        return;
    // The value goes to the editor through the plug-in's guiMessage. Without a plug-in nothing is
    // sent.
    GuiMessage message;
    message.code = kGuiMessageValueChanged;
    message.parameterIndex = parameterIndex;
    message.value = value;
    plugIn->guiMessage(&message);
}

ControlNotification Processor::mainThreadNotification() const
{
    // While processing runs, control changes are deferred to the audio thread. Otherwise they
    // apply at once.
    return processingActive.load(std::memory_order_acquire) ? ControlNotification::Deferred
                                                            : ControlNotification::Now;
}

void Processor::setJoystickFromMainThread(PendingJoystick::Axis axis, float position)
{
    if (mainThreadNotification() == ControlNotification::Deferred)
    {
        // Limited like the plug-in limits it, so that saving before the next block already
        // sees the position the plug-in will take.
        const ControlRecord& record =
            axis == PendingJoystick::kX ? plugIn->joystickX : plugIn->joystickY;
        if (!std::isnan(position))
            pendingJoystick.request(axis,
                                    std::clamp(position, std::min(record.minValue, record.maxValue),
                                               std::max(record.minValue, record.maxValue)));
    }
    else if (axis == PendingJoystick::kX)
        plugIn->setJoystickX(position, true);
    else
        plugIn->setJoystickY(position, true);
}

void Processor::recallFactoryPreset()
{
    const Parameter* presets = factoryPresets();
    if (!plugIn || !presets)
        return;
    // Example: a 4-entry list at normalized 2/3 has plain 2, so slot 2. Slots outside
    // 0..kPresetSlotCount−1 are ignored.
    const double program = std::trunc(presets->toPlain(presets->getNormalized()));
    if (!(program >= 0.0 && program < static_cast<double>(kPresetSlotCount)))
        return;
    const auto slot = static_cast<size_t>(program);
    const ControlNotification notification = mainThreadNotification();

    for (uint32_t position = 0; position < plugIn->controlCount; ++position)
    {
        const ControlRecord* control = plugIn->controlArray[position];
        if (!control)
            continue;
        const auto presetValue = static_cast<float>(control->presetValues[slot]);
        // One preset value is normalized twice: with false for the plug-in's control position,
        // with true for the host parameter.
        const float linearPosition = normalizeControlValue(*control, presetValue, false);
        const double normalized = normalizeControlValue(*control, presetValue, true);
        // Each control is updated in the plug-in, the host parameter and the editor, in that
        // order.
        plugIn->setNormalizedControlValue(position, linearPosition, false, notification);
        EditController::setParamNormalized(position, normalized);
        sendValueChanged(static_cast<int32>(position), normalized);
    }

    const double x0 = plugIn->joystickX.presetValues[slot];
    const double y0 = plugIn->joystickY.presetValues[slot];
    // Example: stored (1, 0) gives ax = ay = 1 / 1.41421356 / 1.414 ≈ 0.5.
    const auto ax = static_cast<float>((x0 - y0) / kSqrt2 / kJoystickPresetScale);
    const auto ay = static_cast<float>((x0 + y0) / kSqrt2 / kJoystickPresetScale);
    setJoystickFromMainThread(PendingJoystick::kX, ax);
    recallJoystickAxis(kJoystickXId, ax);
    setJoystickFromMainThread(PendingJoystick::kY, ay);
    recallJoystickAxis(kJoystickYId, ay);

    // The host is asked to re-read every value after the direct parameter writes above. Linked
    // controls follow.
    if (componentHandler)
        componentHandler->restartComponent(kParamValuesChanged);
    updateLinkedControls();
}

void Processor::recallJoystickAxis(ParamID id, float axisValue)
{
    // Axis −1..1 becomes 0..1: −1 gives 0, 0 gives 0.5.
    const double normalized = 0.5 * axisValue + 0.5;
    EditController::setParamNormalized(id, normalized);
    sendValueChanged(static_cast<int32>(id), normalized);
}

void Processor::updateLinkedControls()
{
    for (uint32_t position = 0; position < plugIn->controlCount; ++position)
    {
        const ControlRecord* control = plugIn->controlArray[position];
        if (!control)
            continue;
        // The plain value comes from the host parameter, not the plug-in, so it reflects the
        // controller's state.
        const double plain = normalizedParamToPlain(position, getParamNormalized(position));
        ControlUpdateList list;
        // The plug-in lists the other controls that depend on this value. When it returns false,
        // nothing is applied and nothing is freed.
        if (!plugIn->linkedControlUpdates(control->controlId, static_cast<float>(plain), &list,
                                          true))
            continue;
        for (const ControlUpdate& update : list.entries)
        {
            const int32_t linked = positionOfControlId(update.controlId);
            if (linked < 0)
                continue;
            const double normalized = plainParamToNormalized(linked, update.value);
            // Goes through this class's setParamNormalized, so the editor is told too, and
            // performEdit passes the change to the host.
            setParamNormalized(static_cast<ParamID>(linked), normalized);
            if (componentHandler)
                componentHandler->performEdit(static_cast<ParamID>(linked), normalized);
        }
        // The plug-in frees the list only after all its entries have been applied.
        plugIn->freeControlUpdateList(&list);
    }
}

int32_t Processor::positionOfControlId(uint32_t controlId) const
{
    // Linear search. The first matching position wins, and −1 means the id is not found.
    for (uint32_t position = 0; position < plugIn->controlCount; ++position)
    {
        const ControlRecord* control = plugIn->controlArray[position];
        if (control && control->controlId == controlId)
            return static_cast<int32_t>(position);
    }
    return -1;
}

// --- State -----------------------------------------------------------------------------------

std::vector<uint32_t> Processor::controlDataTypes() const
{
    // There is one entry per position, and null records keep kControlDataNone. The stream layout
    // of getState and setState depends on this vector.
    std::vector<uint32_t> dataTypes(plugIn->controlCount, kControlDataNone);
    for (uint32_t position = 0; position < plugIn->controlCount; ++position)
    {
        if (const ControlRecord* control = plugIn->controlArray[position])
            dataTypes[position] = control->dataType;
    }
    return dataTypes;
}

tresult PLUGIN_API Processor::getState(IBStream* state)
{
    if (!state || !ensurePlugIn())
        return kResultFalse;
    HostStateRecord record;
    record.controlValues.resize(plugIn->controlCount);
    for (uint32_t position = 0; position < plugIn->controlCount; ++position)
        record.controlValues[position] = plugIn->getControlValue(position);
    record.bypass = bypass.load(std::memory_order_relaxed);
    // Gets the joystick positions from pendingJoystick, so a request not yet applied is already
    // the one saved.
    pendingJoystick.currentPositions(*plugIn, record.joystickX, record.joystickY);
    const std::vector<uint8_t> bytes = record.encode(controlDataTypes());
    // A failed stream write reports false.
    return HostStateStream::writeAll(*state, bytes) ? kResultOk : kResultFalse;
}

tresult PLUGIN_API Processor::setState(IBStream* state)
{
    if (!state || !ensurePlugIn())
        return kResultFalse;
    const std::vector<uint32_t> dataTypes = controlDataTypes();
    // Reads no more than the encoded size for the current data types.
    const DecodedHostState decoded = DecodedHostState::decode(
        HostStateStream::readUpTo(*state, HostStateRecord::encodedSize(dataTypes)), dataTypes);
    // Without a decoded version nothing is applied.
    if (!decoded.stateVersion)
        return kResultFalse;

    const ControlNotification notification = mainThreadNotification();
    // Values that were decoded are applied even if the stream turns out short, which is reported
    // below.
    for (size_t position = 0; position < decoded.controlValues.size(); ++position)
    {
        if (isKnownDataType(dataTypes[position]))
            plugIn->setControlValue(static_cast<uint32_t>(position),
                                    static_cast<float>(decoded.controlValues[position]),
                                    notification);
    }
    // A short stream keeps the controls it did restore but reports failure before bypass and
    // joystick.
    if (decoded.controlValues.size() < dataTypes.size())
        return kResultFalse;

    // A missing bypass turns bypass off and fails.
    bypass.store(decoded.bypass.value_or(false), std::memory_order_relaxed);
    if (!decoded.bypass)
        return kResultFalse;
    // Version 0 states carry no joystick, so they succeed here.
    if (*decoded.stateVersion == 0)
        return kResultOk;
    if (decoded.joystickX)
        setJoystickFromMainThread(PendingJoystick::kX, *decoded.joystickX);
    if (decoded.joystickY)
        setJoystickFromMainThread(PendingJoystick::kY, *decoded.joystickY);
    // Whatever joystick values were present are applied before an incomplete stream reports
    // failure.
    return decoded.complete ? kResultOk : kResultFalse;
}

tresult PLUGIN_API Processor::setComponentState(IBStream* state)
{
    if (!plugIn || !state)
        return kResultFalse;
    const std::vector<uint32_t> dataTypes = controlDataTypes();
    // Decodes the stream the same way as setState but fills the host parameters instead of the
    // plug-in.
    const DecodedHostState decoded = DecodedHostState::decode(
        HostStateStream::readUpTo(*state, HostStateRecord::encodedSize(dataTypes)), dataTypes);
    if (!decoded.stateVersion || !loadControllerValues(decoded))
        return kResultFalse;
    // Linked controls are recomputed from the restored parameter values.
    updateLinkedControls();
    return kResultOk;
}

bool Processor::loadControllerValues(const DecodedHostState& decoded)
{
    // Plain values from the stream are limited to the control's range (NaN is skipped) before
    // the parameter's own curve maps them.
    auto setPlain = [this](ParamID id, double plain, double minValue, double maxValue)
    {
        Parameter* parameter = getParameterObject(id);
        if (!parameter || std::isnan(plain))
            return;
        EditController::setParamNormalized(
            id, parameter->toNormalized(std::clamp(plain, minValue, maxValue)));
    };
    for (size_t position = 0; position < decoded.controlValues.size(); ++position)
    {
        const ControlRecord* control = plugIn->controlArray[position];
        if (control && isKnownDataType(control->dataType))
            setPlain(static_cast<ParamID>(position), decoded.controlValues[position],
                     control->minValue, control->maxValue);
    }
    // The same early exits as setState: too few controls or no bypass fails after the values
    // already set.
    if (decoded.controlValues.size() < plugIn->controlCount || !decoded.bypass)
        return false;
    // Bypass is stored as 1 or 0.
    setPlain(kBypassId, *decoded.bypass ? 1.0 : 0.0, 0.0, 1.0);
    if (*decoded.stateVersion == 0)
        return true;
    if (decoded.joystickX)
        setPlain(kJoystickXId, 0.5 * *decoded.joystickX + 0.5, 0.0, 1.0);
    if (decoded.joystickY)
        setPlain(kJoystickYId, 0.5 * *decoded.joystickY + 0.5, 0.0, 1.0);
    return decoded.complete;
}

// --- MIDI mapping and units ------------------------------------------------------------------

tresult PLUGIN_API Processor::getMidiControllerAssignment(int32 busIndex, int16, CtrlNumber number,
                                                          ParamID& id)
{
    if (!plugIn || busIndex != 0)
        return kResultFalse;
    // The fixed controller assignments take priority over any control.
    for (const MidiControllerAssignment& assignment : kMidiControllerAssignments)
    {
        if (assignment.controller == number)
        {
            id = assignment.id;
            return kResultOk;
        }
    }
    id = 0;
    bool found = false;
    for (uint32_t position = 0; position < plugIn->controlCount; ++position)
    {
        const ControlRecord* control = plugIn->controlArray[position];
        if (control && control->midiEnabled && number >= 0 &&
            control->midiController == static_cast<uint32_t>(number))
        {
            id = position;
            found = true;
        }
    }
    return found ? kResultOk : kResultFalse;
}

int32 PLUGIN_API Processor::getUnitCount()
{
    return static_cast<int32>(units.size());
}

tresult PLUGIN_API Processor::getUnitInfo(int32 unitIndex, UnitInfo& info)
{
    // Only 0..count−1 are valid unit indexes.
    if (unitIndex < 0 || unitIndex >= getUnitCount())
        return kResultFalse;
    info = units[static_cast<size_t>(unitIndex)]->getInfo();
    return kResultOk;
}

int32 PLUGIN_API Processor::getProgramListCount()
{
    // The single program list exists only with factory presets.
    return factoryPresets() ? 1 : 0;
}

tresult PLUGIN_API Processor::getProgramListInfo(int32 listIndex, ProgramListInfo& info)
{
    const Parameter* presets = factoryPresets();
    if (listIndex != 0 || !presets)
        return kResultFalse;
    info.id = kFactoryPresetListId;
    assignAscii(info.name, "Presets");
    // The list's last plain value plus one: 4 names give plain 0..3, so 4 programs.
    info.programCount = static_cast<int32>(std::trunc(presets->toPlain(1.0))) + 1;
    return kResultOk;
}

tresult PLUGIN_API Processor::getProgramName(ProgramListID listId, int32 programIndex,
                                             String128 name)
{
    const Parameter* presets = factoryPresets();
    if (listId != kFactoryPresetListId || !presets)
        return kResultFalse;
    // The list's own text lookup is not bounds-checked.
    if (programIndex < 0 || programIndex > presets->getInfo().stepCount)
        return kResultFalse;
    // The program index becomes the list parameter's normalized value, and the parameter's own
    // text for it is returned.
    presets->toString(presets->toNormalized(programIndex), name);
    return kResultOk;
}

tresult PLUGIN_API Processor::getProgramInfo(ProgramListID listId, int32 programIndex,
                                             Steinberg::Vst::CString attributeId,
                                             String128 attributeValue)
{
    // programLists is keyed by list id. An unknown id fails, as in the three program methods
    // below.
    const auto list = programLists.find(listId);
    if (list == programLists.end())
        return kResultFalse;
    return list->second->getProgramInfo(programIndex, attributeId, attributeValue);
}

tresult PLUGIN_API Processor::hasProgramPitchNames(ProgramListID listId, int32 programIndex)
{
    const auto list = programLists.find(listId);
    if (list == programLists.end())
        return kResultFalse;
    return list->second->hasPitchNames(programIndex);
}

tresult PLUGIN_API Processor::getProgramPitchName(ProgramListID listId, int32 programIndex,
                                                  int16 midiPitch, String128 name)
{
    const auto list = programLists.find(listId);
    if (list == programLists.end())
        return kResultFalse;
    return list->second->getPitchName(programIndex, midiPitch, name);
}

UnitID PLUGIN_API Processor::getSelectedUnit()
{
    return selectedUnit;
}

tresult PLUGIN_API Processor::selectUnit(UnitID unitId)
{
    // Any id is accepted and stored unchecked.
    selectedUnit = unitId;
    return kResultOk;
}

tresult PLUGIN_API Processor::getUnitByBus(MediaType, BusDirection, int32, int32, UnitID&)
{
    // Bus-to-unit lookup is not offered; every query fails.
    return kResultFalse;
}

tresult PLUGIN_API Processor::setUnitProgramData(int32, int32, IBStream*)
{
    // Program data cannot be set through units; every call fails.
    return kResultFalse;
}

tresult Processor::setProgramName(ProgramListID listId, int32 programIndex, const String128 name)
{
    const auto list = programLists.find(listId);
    if (list == programLists.end())
        return kResultFalse;
    return list->second->setProgramName(programIndex, name);
}

tresult Processor::notifyUnitSelection()
{
    if (!componentHandler)
        return kResultFalse;
    // Requires a host handler that also offers IUnitHandler.
    FUnknownPtr<IUnitHandler> unitHandler(componentHandler);
    if (!unitHandler)
        return kResultFalse;
    return unitHandler->notifyUnitSelection(selectedUnit);
}

void PLUGIN_API Processor::update(FUnknown* changedUnknown, int32 message)
{
    EditController::update(changedUnknown, message);
    // After the base handles the change, changes to a program list are passed to the host. −1
    // marks the whole list as changed.
    auto* programList = FCast<ProgramList>(changedUnknown);
    if (!programList || !componentHandler)
        return;
    FUnknownPtr<IUnitHandler> unitHandler(componentHandler);
    if (unitHandler)
        unitHandler->notifyProgramListChange(programList->getID(), -1);
}

tresult PLUGIN_API Processor::queryInterface(const TUID iid, void** obj)
{
    // MIDI mapping and unit info are answered here before the base's interfaces.
    QUERY_INTERFACE(iid, obj, IMidiMapping::iid, IMidiMapping)
    QUERY_INTERFACE(iid, obj, IUnitInfo::iid, IUnitInfo)
    return SingleComponentEffect::queryInterface(iid, obj);
}

} // namespace VST3Binding
