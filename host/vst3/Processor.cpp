// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/vst3/Processor.h"

#include "core/ForEachControl.h"
#include "core/ValueMapping.h"
#include "host/vst3/ComponentState.h"
#include "host/vst3/FixedParameterActions.h"
#include "host/vst3/FixedParameters.h"
#include "host/vst3/ParameterPublishing.h"
#include "host/vst3/ParameterText.h"

#include "pluginterfaces/base/fstrdefs.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace VST3Binding
{

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{

// Sample rates arrive as doubles; the plug-in keeps whole hertz.
int32_t wholeSampleRate(double sampleRate)
{
    // The negated comparison sends NaN to 0 as well as zero and negative rates.
    if (!(sampleRate > 0.0))
        return 0;
    // Fractions are dropped and anything above the int32 maximum is clamped. For example, 44100.7
    // gives 44100, and 1e12 gives 2147483647.
    return static_cast<int32_t>(
        std::min(std::trunc(sampleRate), static_cast<double>(std::numeric_limits<int32_t>::max())));
}

} // namespace

// The plug-in object is made here so that its latency, aux-input flag and audio flags are copied
// before the host's first query. If creation fails, later calls retry through ensurePlugIn.
Processor::Processor(PlugInCreator creator) : plugInCreator(creator)
{
    ensurePlugIn();
}

Processor::~Processor() = default;

// The context argument is unused. The nothrow new turns an allocation failure into a null result
// for the factory instead of an exception.
FUnknown* Processor::createInstance(void*)
{
    auto* processor = new (std::nothrow) Processor();
    // The cast goes through the IAudioProcessor base because Processor reaches FUnknown through
    // several interfaces, so a direct conversion would be ambiguous.
    return processor ? static_cast<IAudioProcessor*>(processor) : nullptr;
}

// Returns at once when the object exists; otherwise it asks the creator again. A null creator or a
// null result leaves plugIn empty and returns false, so each caller gives up on that call.
bool Processor::ensurePlugIn()
{
    if (plugIn)
        return true;
    plugIn.reset(plugInCreator ? plugInCreator() : nullptr);
    if (!plugIn)
        return false;
    // initialize runs once for each created object, before its fields are read.
    plugIn->initialize();
    // The latency is truncated to whole samples and copied once. getLatencySamples reports this
    // copy, so a later change of latencySamples is not seen there.
    cachedLatency = static_cast<int32>(std::trunc(plugIn->latencySamples));
    auxInputEnabled = plugIn->hasAuxInput != 0;
    audio.adoptFlags(*plugIn);
    return true;
}

// --- Set-up ---------------------------------------------------------------------------------

tresult PLUGIN_API Processor::initialize(FUnknown* context)
{
    // The base set-up must succeed first; its failure code is passed back unchanged.
    const tresult result = SingleComponentEffect::initialize(context);
    if (result != kResultOk)
        return result;
    if (!ensurePlugIn())
        return kResultFalse;

    // One stereo output always exists. Effects also get a stereo main input and, when the plug-in
    // asks for one, a stereo aux input at input index 1, which processBuses reads as the side
    // chain. Synths get no audio input.
    addAudioOutput(STR16("Audio Output"), SpeakerArr::kStereo);
    if (!plugIn->isSynth)
    {
        addAudioInput(STR16("AudioInput"), SpeakerArr::kStereo);
        if (auxInputEnabled)
            addAudioInput(STR16("AuxInput"), SpeakerArr::kStereo, kAux);
    }
    // One event input with 16 channels, for synths and effects alike.
    addEventInput(STR16("Event Input"), 16);

    // publishUnits runs after both publishing calls because it looks up the factory-presets
    // parameter among the published ones.
    audio.attach(*plugIn);
    // Each meter id reported while the controls are published is registered with the audio path.
    publishControlParameters(parameters, *plugIn, [this](int32 id) { audio.addMeter(id); });
    publishFixedParameters(parameters, *plugIn);
    publishUnits();
    return kResultOk;
}

tresult PLUGIN_API Processor::terminate()
{
    // Undoes what initialize set up (the audio attachment and the unit list) before the base tears
    // down.
    audio.detach();
    units.clear();
    return SingleComponentEffect::terminate();
}

void Processor::publishUnits()
{
    // The presets unit carries the factory program list only when a factory-presets parameter
    // exists; otherwise it gets kNoProgramListId, in line with getProgramListCount returning 0.
    const ProgramListID presetList = factoryPresets() ? kFactoryPresetListId : kNoProgramListId;
    // Clearing first keeps a repeated call from duplicating units.
    units.clear();
    // getUnitInfo indexes this vector, so the root unit is index 0 and the presets unit, whose
    // parent is the root, is index 1.
    units.push_back(owned(new Unit(STR16("RootUnit"), kRootUnitIdOfProduct, kRootUnitId)));
    units.push_back(
        owned(new Unit(STR16("PresetsUnit"), kPresetsUnitId, kRootUnitIdOfProduct, presetList)));
}

Parameter* Processor::factoryPresets() const
{
    // Null when no parameter with kFactoryPresetsId was published. Every program-list query below
    // depends on this.
    return parameters.getParameter(kFactoryPresetsId);
}

tresult PLUGIN_API Processor::setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                                 SpeakerArrangement* outputs, int32 numOuts)
{
    // Exactly one output bus is accepted, and only with a non-null array.
    if (!ensurePlugIn() || numOuts != 1 || !outputs)
        return kResultFalse;
    // The effect is mono or stereo, in and out alike.
    const bool mainBusTaken =
        outputs[0] == SpeakerArr::kStereo || (!plugIn->isSynth && outputs[0] == SpeakerArr::kMono);
    // Synths must have no inputs; effects need exactly one input whose arrangement equals the
    // output's. For example, an effect offered mono in and stereo out is refused, while mono/mono
    // and stereo/stereo pass. A synth passes only with a stereo output and no input.
    const bool accepted =
        mainBusTaken &&
        (plugIn->isSynth ? numIns == 0 : numIns == 1 && inputs && inputs[0] == outputs[0]);
    if (!accepted)
        return kResultFalse;
    // Only an accepted layout reaches the base, which applies it to the buses.
    return SingleComponentEffect::setBusArrangements(inputs, numIns, outputs, numOuts);
}

tresult PLUGIN_API Processor::setupProcessing(ProcessSetup& setup)
{
    // The base stores setup into processSetup, which the lines below read. Without a plug-in, the
    // plug-in steps are skipped and the base's result is still returned.
    const tresult result = SingleComponentEffect::setupProcessing(setup);
    if (result != kResultOk || !ensurePlugIn())
        return result;
    // Sample rate and host bypass are pushed before prepareToProcess so that it prepares with
    // current values. audio.prepare then gets the largest block size the host announced.
    plugIn->sampleRate = wholeSampleRate(processSetup.sampleRate);
    plugIn->hostBypass = audio.isBypassed();
    plugIn->prepareToProcess();
    audio.prepare(*plugIn, processSetup.maxSamplesPerBlock);
    return result;
}

tresult PLUGIN_API Processor::setActive(TBool state)
{
    // The audio thread is not processing during this call.
    if (plugIn)
        mainThreadWrites.applyJoystick(*plugIn);
    // Activation repeats the pushes from setupProcessing using the rate last stored in
    // processSetup. Deactivation only applies the joystick and clears the processing flag.
    if (state && ensurePlugIn())
    {
        plugIn->sampleRate = wholeSampleRate(processSetup.sampleRate);
        plugIn->hostBypass = audio.isBypassed();
        plugIn->prepareToProcess();
    }
    // This flag tells mainThreadWrites whether the audio thread is running blocks, which per the
    // class's thread rule decides where engine reconfiguration happens.
    mainThreadWrites.setProcessingActive(state != 0);
    return kResultOk;
}

bool Processor::takesDoubleSamples() const
{
    // For example, a plug-in that accepts double buffers but has its aux input enabled stays at
    // 32-bit samples, as does any synth.
    return plugIn && plugIn->acceptsDoubleBuffers && plugIn->wantsBufferProcessing &&
           !plugIn->isSynth && !auxInputEnabled;
}

tresult PLUGIN_API Processor::canProcessSampleSize(int32 symbolicSampleSize)
{
    // Only the 64-bit case is decided here; every other size goes to the base.
    if (symbolicSampleSize == kSample64)
        return takesDoubleSamples() ? kResultTrue : kResultFalse;
    return SingleComponentEffect::canProcessSampleSize(symbolicSampleSize);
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
    // infiniteTail must be exactly 1 to report kInfiniteTail; any other value falls through to the
    // millisecond tail.
    if (plugIn->infiniteTail == 1)
        return kInfiniteTail;
    // Milliseconds are converted at the current rate: 250 ms at 48000 Hz gives 12000 samples.
    // Zero, negative or NaN results give 0, and the result is clamped to one below kInfiniteTail
    // so that a long finite tail is never read as infinite.
    const double tailSamples = plugIn->tailMs / 1000.0 * processSetup.sampleRate;
    if (!(tailSamples > 0.0))
        return 0;
    return static_cast<uint32>(
        std::min(std::trunc(tailSamples), static_cast<double>(kInfiniteTail - 1)));
}

// --- Processing ------------------------------------------------------------------------------

ProcessBuses Processor::processBuses() const
{
    // Built afresh for each block. The output channel count comes from the output arrangement, so
    // stereo gives 2.
    ProcessBuses buses;
    if (const AudioBus* output = getAudioOutput(0))
        buses.outputChannels =
            static_cast<uint32_t>(SpeakerArr::getChannelCount(output->getArrangement()));
    // Input index 1 is the aux bus added in initialize. Synths, or effects without aux, leave
    // sideChainActive false through auxInputEnabled or the null check.
    const AudioBus* sideChain = getAudioInput(1);
    buses.sideChainActive = auxInputEnabled && sideChain && sideChain->isActive();
    buses.doubleSamples = takesDoubleSamples();
    return buses;
}

tresult PLUGIN_API Processor::process(ProcessData& data)
{
    // Without a plug-in, the block is refused.
    if (!plugIn)
        return kResultFalse;
    // mainThreadWrites is handed to the audio path so that pending reconfiguration runs on this
    // thread at the block's start.
    audio.process(*plugIn, data, processBuses(), mainThreadWrites);
    return kResultOk;
}

// --- State -----------------------------------------------------------------------------------

tresult PLUGIN_API Processor::getState(IBStream* state)
{
    // Both state calls create the plug-in on demand, so state can be read or written even if
    // construction failed to make it.
    if (!state || !ensurePlugIn())
        return kResultFalse;
    return writeComponentState(*state, *plugIn, audio, mainThreadWrites);
}

tresult PLUGIN_API Processor::setState(IBStream* state)
{
    if (!state || !ensurePlugIn())
        return kResultFalse;
    return loadComponentState(*state, *plugIn, audio, mainThreadWrites);
}

// Unlike setState, this does not try to create the plug-in. After a successful load, the editor's
// linked controls are refreshed.
tresult PLUGIN_API Processor::setComponentState(IBStream* state)
{
    if (!plugIn || !state)
        return kResultFalse;
    const tresult result = loadControllerState(*state, *plugIn, *this);
    if (result == kResultOk)
        editorConnection.updateLinkedControls();
    return result;
}

// --- Controller side -------------------------------------------------------------------------

ParamValue PLUGIN_API Processor::normalizedParamToPlain(ParamID tag, ParamValue valueNormalized)
{
    // EditController's conversion goes through the parameter object for tag, so a
    // VoltOctaveParameter's curve applies.
    return EditController::normalizedParamToPlain(tag, valueNormalized);
}

ParamValue PLUGIN_API Processor::plainParamToNormalized(ParamID tag, ParamValue plainValue)
{
    return EditController::plainParamToNormalized(tag, plainValue);
}

IPlugView* PLUGIN_API Processor::createView(FIDString name)
{
    return editorConnection.createView(name);
}

tresult PLUGIN_API Processor::setParamNormalized(ParamID tag, ParamValue value)
{
    // The editor connection stores the value first. The plug-in gets it only on success, and
    // passParameterToPlugIn reads it back with getParamNormalized, so the plug-in sees the value
    // as stored.
    const tresult result = editorConnection.setParamNormalized(tag, value);
    if (result == kResultOk)
        passParameterToPlugIn(tag);
    return result;
}

// Hosts and the editor set parameters here whether or not audio is running: the plug-in takes
// the value at once, so that saving, a rebuilt editor and a new editor all see it. The audio
// thread still applies the same value again when the host also sends it with a block.
void Processor::passParameterToPlugIn(ParamID tag)
{
    if (!plugIn)
        return;
    // Tags below controlCount are control positions; larger tags are checked against the fixed
    // ids.
    const ParamValue normalized = getParamNormalized(tag);
    if (tag < plugIn->controlCount)
    {
        const ControlRecord* control = plugIn->controlArray[tag];
        // Empty slots and meter controls are skipped. Other controls get the normalized value
        // mapped through controlLinearPosition.
        if (control && control->controlType != kControlTypeMeter)
            mainThreadWrites.setNormalizedControl(
                *plugIn, tag,
                ValueMapping::controlLinearPosition(*control, static_cast<float>(normalized),
                                                    true));
    }
    else if (tag == kBypassId)
        audio.setBypassed(bypassOf(normalized));
    else if (tag == kJoystickXId || tag == kJoystickYId)
        mainThreadWrites.setJoystick(
            *plugIn, tag == kJoystickXId ? PendingJoystick::kX : PendingJoystick::kY,
            static_cast<float>(joystickPositionOf(normalized)));
}

// --- MIDI mapping and units ------------------------------------------------------------------

tresult PLUGIN_API Processor::getMidiControllerAssignment(int32 busIndex, int16, CtrlNumber number,
                                                          ParamID& id)
{
    // Only bus 0 maps controllers; the channel argument is ignored.
    if (!plugIn || busIndex != 0)
        return kResultFalse;
    // Fixed assignments take precedence: the first table entry with a matching controller returns
    // at once, before any control is scanned.
    for (const MidiControllerAssignment& assignment : kMidiControllerAssignments)
    {
        if (assignment.controller == number)
        {
            id = assignment.id;
            return kResultOk;
        }
    }
    // The scan does not stop at a match, so when several controls share a controller, the last
    // position visited wins. Negative numbers never match, which keeps the unsigned cast from
    // turning them into large values. On a miss, id stays 0.
    id = 0;
    bool found = false;
    forEachControl(*plugIn,
                   [&](uint32_t position, const ControlRecord& control)
                   {
                       if (control.midiEnabled && number >= 0 &&
                           control.midiController == static_cast<uint32_t>(number))
                       {
                           id = position;
                           found = true;
                       }
                   });
    return found ? kResultOk : kResultFalse;
}

int32 PLUGIN_API Processor::getUnitCount()
{
    return static_cast<int32>(units.size());
}

tresult PLUGIN_API Processor::getUnitInfo(int32 unitIndex, UnitInfo& info)
{
    // Out-of-range indexes, including any index when no units are published, return kResultFalse.
    if (unitIndex < 0 || unitIndex >= getUnitCount())
        return kResultFalse;
    info = units[static_cast<size_t>(unitIndex)]->getInfo();
    return kResultOk;
}

int32 PLUGIN_API Processor::getProgramListCount()
{
    return factoryPresets() ? 1 : 0;
}

tresult PLUGIN_API Processor::getProgramListInfo(int32 listIndex, ProgramListInfo& info)
{
    const Parameter* presets = factoryPresets();
    if (listIndex != 0 || !presets)
        return kResultFalse;
    info.id = kFactoryPresetListId;
    assignAscii(info.name, "Presets");
    // The count is the plain value at the top of the range plus one: a presets parameter whose
    // plain range ends at 11 lists 12 programs.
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
    // The index becomes a normalized value and the parameter's own text for it is returned, so
    // program names are the preset parameter's value strings.
    presets->toString(presets->toNormalized(programIndex), name);
    return kResultOk;
}

tresult PLUGIN_API Processor::getProgramInfo(ProgramListID listId, int32 programIndex,
                                             Steinberg::Vst::CString attributeId,
                                             String128 attributeValue)
{
    // Only lists held in programLists answer; any other id returns kResultFalse. The same applies
    // to the two pitch-name calls below.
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
    // Any id is stored unchecked; notifyUnitSelection reports whatever is stored.
    selectedUnit = unitId;
    return kResultOk;
}

tresult PLUGIN_API Processor::getUnitByBus(MediaType, BusDirection, int32, int32, UnitID&)
{
    // No bus is mapped to a unit.
    return kResultFalse;
}

tresult PLUGIN_API Processor::setUnitProgramData(int32, int32, IBStream*)
{
    // Program data cannot be loaded through units.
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
    // Needs a component handler that also implements IUnitHandler. FUnknownPtr queries for it, and
    // if either is missing the result is kResultFalse.
    if (!componentHandler)
        return kResultFalse;
    FUnknownPtr<IUnitHandler> unitHandler(componentHandler);
    if (!unitHandler)
        return kResultFalse;
    return unitHandler->notifyUnitSelection(selectedUnit);
}

void PLUGIN_API Processor::update(FUnknown* changedUnknown, int32 message)
{
    // The base's handling runs first. Only changes of a ProgramList are then forwarded, with -1 as
    // the program index instead of a particular program.
    EditController::update(changedUnknown, message);
    auto* programList = FCast<ProgramList>(changedUnknown);
    if (!programList || !componentHandler)
        return;
    FUnknownPtr<IUnitHandler> unitHandler(componentHandler);
    if (unitHandler)
        unitHandler->notifyProgramListChange(programList->getID(), -1);
}

tresult PLUGIN_API Processor::queryInterface(const TUID iid, void** obj)
{
    // Adds the two extra interfaces before deferring to the base, which answers all others.
    QUERY_INTERFACE(iid, obj, IMidiMapping::iid, IMidiMapping)
    QUERY_INTERFACE(iid, obj, IUnitInfo::iid, IUnitInfo)
    return SingleComponentEffect::queryInterface(iid, obj);
}

} // namespace VST3Binding
