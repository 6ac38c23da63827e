// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/vst3/sdk/SingleComponentEffect.h"

namespace Steinberg::Vst
{

namespace
{

// IPtr with false adopts the reference from `new` instead of adding one, so the list owns the bus
// and clearing the list frees it. The returned raw pointer stays valid only while the bus is in
// the list.
template <typename BusType> BusType* addBus(BusList& list, BusType* bus)
{
    list.push_back(IPtr<Bus>(bus, false));
    return bus;
}

// Null for an out-of-range index, and also when FCast finds the entry is not an AudioBus.
AudioBus* audioBusAt(const BusList& list, int32 index)
{
    if (index < 0 || index >= static_cast<int32>(list.size()))
        return nullptr;
    return FCast<AudioBus>(list[static_cast<size_t>(index)].get());
}

} // namespace

// Each bus list is tagged with its media type and direction at construction.
SingleComponentEffect::SingleComponentEffect()
    : audioInputs(kAudio, kInput), audioOutputs(kAudio, kOutput), eventInputs(kEvent, kInput),
      eventOutputs(kEvent, kOutput)
{
    // Defaults in force until the host calls setupProcessing: realtime, 32-bit samples,
    // 1024-sample blocks, 44100 Hz.
    processSetup.processMode = kRealtime;
    processSetup.symbolicSampleSize = kSample32;
    processSetup.maxSamplesPerBlock = 1024;
    processSetup.sampleRate = 44100.0;
}

SingleComponentEffect::~SingleComponentEffect() = default;

AudioBus* SingleComponentEffect::addAudioInput(const TChar* name, SpeakerArrangement arrangement,
                                               BusType busType, int32 flags)
{
    return addBus(audioInputs, new AudioBus(name, busType, flags, arrangement));
}

AudioBus* SingleComponentEffect::addAudioOutput(const TChar* name, SpeakerArrangement arrangement,
                                                BusType busType, int32 flags)
{
    return addBus(audioOutputs, new AudioBus(name, busType, flags, arrangement));
}

EventBus* SingleComponentEffect::addEventInput(const TChar* name, int32 channelCount,
                                               BusType busType, int32 flags)
{
    return addBus(eventInputs, new EventBus(name, busType, flags, channelCount));
}

EventBus* SingleComponentEffect::addEventOutput(const TChar* name, int32 channelCount,
                                                BusType busType, int32 flags)
{
    return addBus(eventOutputs, new EventBus(name, busType, flags, channelCount));
}

// Clearing drops the lists' references, which frees buses no one else holds.
void SingleComponentEffect::removeAudioBusses()
{
    audioInputs.clear();
    audioOutputs.clear();
}

void SingleComponentEffect::removeEventBusses()
{
    eventInputs.clear();
    eventOutputs.clear();
}

AudioBus* SingleComponentEffect::getAudioInput(int32 index) const
{
    return audioBusAt(audioInputs, index);
}

AudioBus* SingleComponentEffect::getAudioOutput(int32 index) const
{
    return audioBusAt(audioOutputs, index);
}

// Any media type other than audio or event gives null, which getBusCount turns into 0 and
// getBusInfo and activateBus into kInvalidArgument.
BusList* SingleComponentEffect::getBusList(MediaType type, BusDirection dir)
{
    if (type == kAudio)
        return dir == kInput ? &audioInputs : &audioOutputs;
    if (type == kEvent)
        return dir == kInput ? &eventInputs : &eventOutputs;
    return nullptr;
}

tresult PLUGIN_API SingleComponentEffect::initialize(FUnknown* context)
{
    // Only forwards to the controller; derived classes add their buses after this in their own
    // initialize.
    return EditController::initialize(context);
}

tresult PLUGIN_API SingleComponentEffect::terminate()
{
    // Emptying the bus lists means a later initialize adds its buses afresh instead of after the
    // old ones.
    removeAudioBusses();
    removeEventBusses();
    return EditController::terminate(); // also empties the parameter container
}

tresult PLUGIN_API SingleComponentEffect::getControllerClassId(TUID /*classId*/)
{
    return kNotImplemented; // the controller is this very object
}

tresult PLUGIN_API SingleComponentEffect::setIoMode(IoMode /*mode*/)
{
    return kNotImplemented;
}

int32 PLUGIN_API SingleComponentEffect::getBusCount(MediaType type, BusDirection dir)
{
    const BusList* list = getBusList(type, dir);
    return list ? static_cast<int32>(list->size()) : 0;
}

tresult PLUGIN_API SingleComponentEffect::getBusInfo(MediaType type, BusDirection dir, int32 index,
                                                     BusInfo& info)
{
    BusList* list = getBusList(type, dir);
    if (!list || index < 0 || index >= static_cast<int32>(list->size()))
        return kInvalidArgument;
    // Media type and direction are set here and the bus fills the remaining fields; kResultFalse
    // when it cannot.
    info.mediaType = type;
    info.direction = dir;
    return list->at(static_cast<size_t>(index))->getInfo(info) ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API SingleComponentEffect::getRoutingInfo(RoutingInfo& /*inInfo*/,
                                                         RoutingInfo& /*outInfo*/)
{
    return kNotImplemented;
}

tresult PLUGIN_API SingleComponentEffect::activateBus(MediaType type, BusDirection dir, int32 index,
                                                      TBool state)
{
    BusList* list = getBusList(type, dir);
    if (!list || index < 0 || index >= static_cast<int32>(list->size()))
        return kInvalidArgument;
    // Only the bus's active flag changes; nothing here reacts to it.
    list->at(static_cast<size_t>(index))->setActive(state);
    return kResultTrue;
}

tresult PLUGIN_API SingleComponentEffect::setActive(TBool /*state*/)
{
    // Accepts activation and deactivation alike without doing anything.
    return kResultOk;
}

tresult PLUGIN_API SingleComponentEffect::setState(IBStream* /*state*/)
{
    return kNotImplemented;
}

tresult PLUGIN_API SingleComponentEffect::getState(IBStream* /*state*/)
{
    return kNotImplemented;
}

tresult PLUGIN_API SingleComponentEffect::setBusArrangements(SpeakerArrangement* inputs,
                                                             int32 numIns,
                                                             SpeakerArrangement* outputs,
                                                             int32 numOuts)
{
    // Negative counts, or a null array with a nonzero count, are invalid. More arrangements than
    // buses gives kResultFalse before any bus changes. Fewer is allowed, e.g. one arrangement for
    // two inputs updates input 0 only.
    if (numIns < 0 || numOuts < 0 || (numIns > 0 && !inputs) || (numOuts > 0 && !outputs))
        return kInvalidArgument;
    if (numIns > static_cast<int32>(audioInputs.size()) ||
        numOuts > static_cast<int32>(audioOutputs.size()))
        return kResultFalse;
    // i stays below the bus count checked above, so each index is in range.
    for (int32 i = 0; i < numIns; ++i)
        getAudioInput(i)->setArrangement(inputs[i]);
    for (int32 i = 0; i < numOuts; ++i)
        getAudioOutput(i)->setArrangement(outputs[i]);
    return kResultTrue;
}

tresult PLUGIN_API SingleComponentEffect::getBusArrangement(BusDirection dir, int32 index,
                                                            SpeakerArrangement& arrangement)
{
    // Any direction other than kInput reads the outputs; an index out of range gives null and thus
    // kResultFalse.
    const AudioBus* bus = dir == kInput ? getAudioInput(index) : getAudioOutput(index);
    if (!bus)
        return kResultFalse;
    arrangement = bus->getArrangement();
    return kResultTrue;
}

tresult PLUGIN_API SingleComponentEffect::canProcessSampleSize(int32 symbolicSampleSize)
{
    // Only 32-bit float processing is accepted; 64-bit is refused.
    return symbolicSampleSize == kSample32 ? kResultTrue : kResultFalse;
}

uint32 PLUGIN_API SingleComponentEffect::getLatencySamples()
{
    return 0;
}

tresult PLUGIN_API SingleComponentEffect::setupProcessing(ProcessSetup& setup)
{
    // A refused setup leaves the previous processSetup in place.
    if (canProcessSampleSize(setup.symbolicSampleSize) != kResultTrue)
        return kResultFalse;
    processSetup = setup;
    return kResultOk;
}

tresult PLUGIN_API SingleComponentEffect::setProcessing(TBool /*state*/)
{
    // This base does not track processing state; derived effects override it if they need to.
    return kNotImplemented;
}

tresult PLUGIN_API SingleComponentEffect::process(ProcessData& /*data*/)
{
    // Derived effects override process; this default reports kNotImplemented for every block.
    return kNotImplemented;
}

uint32 PLUGIN_API SingleComponentEffect::getTailSamples()
{
    // Reports that the effect has no tail after input stops.
    return kNoTail;
}

tresult PLUGIN_API SingleComponentEffect::queryInterface(const TUID iid, void** obj)
{
    // IComponent and IAudioProcessor are answered here; every other id, including the controller
    // interfaces, goes on to EditController.
    QUERY_INTERFACE(iid, obj, IComponent::iid, IComponent)
    QUERY_INTERFACE(iid, obj, IAudioProcessor::iid, IAudioProcessor)
    return EditController::queryInterface(iid, obj);
}

} // namespace Steinberg::Vst
