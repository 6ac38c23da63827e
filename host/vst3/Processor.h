// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CPlugIn.h"
#include "core/MainThreadWrites.h"
#include "host/vst3/AudioProcessing.h"
#include "host/vst3/EditorConnection.h"
#include "core/PlugInCreation.h"
#include "host/vst3/sdk/SingleComponentEffect.h"

#include "pluginterfaces/vst/ivstmidicontrollers.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"
#include "pluginterfaces/vst/ivstunits.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace VST3Binding
{

// The VST3 component: one object that is audio processor and edit controller at once and hosts
// one plug-in object. It translates between the host and the plug-in (buses, sample rate,
// parameter changes, time information, MIDI, bypass, state) and decides nothing itself.
// The audio path is AudioProcessing, the parameters' publication ParameterPublishing, the state
// record ComponentState and the calls the plug-in's editor takes part in EditorConnection.
//
// Threads: process() runs on the host's audio thread, everything else on its main thread.
// Control values are single relaxed stores, so both threads may write them: a parameter set on
// the main thread is the plug-in's value at once. The engine reconfiguration that follows it
// while processing is active is left to the audio thread, which runs it at the start of its
// next block (MainThreadWrites).
class Processor : public Steinberg::Vst::SingleComponentEffect,
                  public Steinberg::Vst::IMidiMapping,
                  public Steinberg::Vst::IUnitInfo
{
public:
    // Makes the plug-in object the component hosts; called again whenever the object is missing.
    using PlugInCreator = CPlugIn* (*)();

    explicit Processor(PlugInCreator creator = &createPlugIn);
    ~Processor() override;

    static Steinberg::FUnknown* createInstance(void* context);

    // Base object
    void PLUGIN_API update(Steinberg::FUnknown* changedUnknown, Steinberg::int32 message) override;

    // IPluginBase
    Steinberg::tresult PLUGIN_API initialize(Steinberg::FUnknown* context) override;
    Steinberg::tresult PLUGIN_API terminate() override;

    // IEditController
    // "editor": the plug-in's own editor view (CPlugInCustomView), or null without one.
    Steinberg::IPlugView* PLUGIN_API createView(Steinberg::FIDString name) override;
    Steinberg::tresult PLUGIN_API setComponentState(Steinberg::IBStream* state) override;
    Steinberg::Vst::ParamValue PLUGIN_API normalizedParamToPlain(
        Steinberg::Vst::ParamID tag, Steinberg::Vst::ParamValue valueNormalized) override;
    Steinberg::Vst::ParamValue PLUGIN_API plainParamToNormalized(
        Steinberg::Vst::ParamID tag, Steinberg::Vst::ParamValue plainValue) override;
    Steinberg::tresult PLUGIN_API setParamNormalized(Steinberg::Vst::ParamID tag,
                                                     Steinberg::Vst::ParamValue value) override;

    // IComponent
    Steinberg::tresult PLUGIN_API setActive(Steinberg::TBool state) override;
    Steinberg::tresult PLUGIN_API setState(Steinberg::IBStream* state) override;
    Steinberg::tresult PLUGIN_API getState(Steinberg::IBStream* state) override;

    // IAudioProcessor
    Steinberg::tresult PLUGIN_API setBusArrangements(Steinberg::Vst::SpeakerArrangement* inputs,
                                                     Steinberg::int32 numIns,
                                                     Steinberg::Vst::SpeakerArrangement* outputs,
                                                     Steinberg::int32 numOuts) override;
    Steinberg::tresult PLUGIN_API
    canProcessSampleSize(Steinberg::int32 symbolicSampleSize) override;
    Steinberg::uint32 PLUGIN_API getLatencySamples() override;
    Steinberg::tresult PLUGIN_API setupProcessing(Steinberg::Vst::ProcessSetup& setup) override;
    Steinberg::tresult PLUGIN_API process(Steinberg::Vst::ProcessData& data) override;
    Steinberg::uint32 PLUGIN_API getTailSamples() override;

    // IMidiMapping
    Steinberg::tresult PLUGIN_API getMidiControllerAssignment(
        Steinberg::int32 busIndex, Steinberg::int16 channel,
        Steinberg::Vst::CtrlNumber midiControllerNumber, Steinberg::Vst::ParamID& id) override;

    // IUnitInfo
    Steinberg::int32 PLUGIN_API getUnitCount() override;
    Steinberg::tresult PLUGIN_API getUnitInfo(Steinberg::int32 unitIndex,
                                              Steinberg::Vst::UnitInfo& info) override;
    Steinberg::int32 PLUGIN_API getProgramListCount() override;
    Steinberg::tresult PLUGIN_API
    getProgramListInfo(Steinberg::int32 listIndex, Steinberg::Vst::ProgramListInfo& info) override;
    Steinberg::tresult PLUGIN_API getProgramName(Steinberg::Vst::ProgramListID listId,
                                                 Steinberg::int32 programIndex,
                                                 Steinberg::Vst::String128 name) override;
    Steinberg::tresult PLUGIN_API getProgramInfo(Steinberg::Vst::ProgramListID listId,
                                                 Steinberg::int32 programIndex,
                                                 Steinberg::Vst::CString attributeId,
                                                 Steinberg::Vst::String128 attributeValue) override;
    Steinberg::tresult PLUGIN_API hasProgramPitchNames(Steinberg::Vst::ProgramListID listId,
                                                       Steinberg::int32 programIndex) override;
    Steinberg::tresult PLUGIN_API getProgramPitchName(Steinberg::Vst::ProgramListID listId,
                                                      Steinberg::int32 programIndex,
                                                      Steinberg::int16 midiPitch,
                                                      Steinberg::Vst::String128 name) override;
    Steinberg::Vst::UnitID PLUGIN_API getSelectedUnit() override;
    Steinberg::tresult PLUGIN_API selectUnit(Steinberg::Vst::UnitID unitId) override;
    Steinberg::tresult PLUGIN_API getUnitByBus(Steinberg::Vst::MediaType type,
                                               Steinberg::Vst::BusDirection dir,
                                               Steinberg::int32 busIndex, Steinberg::int32 channel,
                                               Steinberg::Vst::UnitID& unitId) override;
    Steinberg::tresult PLUGIN_API setUnitProgramData(Steinberg::int32 listOrUnitId,
                                                     Steinberg::int32 programIndex,
                                                     Steinberg::IBStream* data) override;

    // Renames a program of one of the component's own program lists.
    virtual Steinberg::tresult setProgramName(Steinberg::Vst::ProgramListID listId,
                                              Steinberg::int32 programIndex,
                                              const Steinberg::Vst::String128 name);
    // Tells the host which unit is selected.
    virtual Steinberg::tresult notifyUnitSelection();

    // The hosted plug-in object (null only when it could not be allocated).
    CPlugIn* getPlugIn() const { return plugIn.get(); }

    OBJ_METHODS(Processor, SingleComponentEffect)
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    REFCOUNT_METHODS(SingleComponentEffect)

private:
    bool ensurePlugIn();
    void passParameterToPlugIn(Steinberg::Vst::ParamID tag);
    void publishUnits();
    Steinberg::Vst::Parameter* factoryPresets() const;
    ProcessBuses processBuses() const;
    // 64-bit blocks need the plug-in's block path without side chain or synth input.
    bool takesDoubleSamples() const;

    PlugInCreator plugInCreator;
    Steinberg::int32 cachedLatency = 0;
    std::unique_ptr<CPlugIn> plugIn;
    bool auxInputEnabled = false;
    MainThreadWrites mainThreadWrites;
    AudioProcessing audio;
    EditorConnection editorConnection{*this, mainThreadWrites};
    std::vector<Steinberg::IPtr<Steinberg::Vst::Unit>> units;
    std::map<Steinberg::Vst::ProgramListID, Steinberg::IPtr<Steinberg::Vst::ProgramList>>
        programLists;
    Steinberg::Vst::UnitID selectedUnit = 0;
};

} // namespace VST3Binding
