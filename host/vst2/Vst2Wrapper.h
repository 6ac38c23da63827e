// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "host/vst3/sdk/BlockEventList.h"
#include "host/vst3/sdk/BlockParameterChanges.h"
#ifdef _WIN32
#include "host/vst3/sdk/ResizingPlugFrame.h"
#else
#include "host/vst3/sdk/IdlePlugFrame.h"
#endif
#include "host/vst2/Vst2Protocol.h"

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivsthostapplication.h"
#include "pluginterfaces/vst/ivstmidicontrollers.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"
#include "pluginterfaces/vst/ivstunits.h"

#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace Steinberg::Vst
{

// Presents one instance of a single-object VST3 effect (component, processor and edit
// controller in one object) to a VST2 host as an AEffect. The wrapper lives from create()
// until the host's effClose; for that time it holds one entry of the plug-in module.
//
// Threads: the host may set parameters from any thread; values bound for the audio side
// travel through per-parameter atomics and are handed to the processor at the start of the
// next block, so processReplacing takes no lock and allocates nothing.
class Vst2Wrapper : public IHostApplication, public IComponentHandler
{
public:
    // Null when the class cannot be created or initialised, or does not answer the three
    // interfaces from one object.
    static AEffect* create(IPluginFactory* factory, const TUID classId, int32 vst2UniqueId,
                           audioMasterCallback hostCallback);
    virtual ~Vst2Wrapper();

    Vst2Wrapper(const Vst2Wrapper&) = delete;
    Vst2Wrapper& operator=(const Vst2Wrapper&) = delete;

    // FUnknown: the wrapper is owned by its AEffect, so reference counts do not govern it.
    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) SMTG_OVERRIDE;
    uint32 PLUGIN_API addRef() SMTG_OVERRIDE { return 1; }
    uint32 PLUGIN_API release() SMTG_OVERRIDE { return 1; }

    // IHostApplication
    tresult PLUGIN_API getName(String128 name) SMTG_OVERRIDE;
    tresult PLUGIN_API createInstance(TUID cid, TUID iid, void** obj) SMTG_OVERRIDE;

    // IComponentHandler: edits made in the effect's own editor become VST2 automation.
    tresult PLUGIN_API beginEdit(ParamID id) SMTG_OVERRIDE;
    tresult PLUGIN_API performEdit(ParamID id, ParamValue valueNormalized) SMTG_OVERRIDE;
    tresult PLUGIN_API endEdit(ParamID id) SMTG_OVERRIDE;
    tresult PLUGIN_API restartComponent(int32 flags) SMTG_OVERRIDE;

private:
    struct ParameterSlot
    {
        ParamID id;
        int32 flags;
    };

    Vst2Wrapper(audioMasterCallback hostCallback, IPtr<IComponent> component,
                IPtr<IAudioProcessor> processor, IPtr<IEditController> controller);
    bool initialize(IPluginFactory* factory, const TUID classId, int32 vst2UniqueId);
    void describeClass(IPluginFactory* factory, const TUID classId);
    bool setUpBuses();
    void collectParameters();
    void collectPrograms();
    void collectMidiControllers();
    void fillEffect(int32 vst2UniqueId);

    static Vst2Wrapper* fromEffect(AEffect* effect);
    static VstIntPtr dispatchEntry(AEffect* effect, int opcode, int index, VstIntPtr value,
                                   void* ptr, float opt);
    static void processReplacingEntry(AEffect* effect, float** inputs, float** outputs, int frames);
    static void processDoubleReplacingEntry(AEffect* effect, double** inputs, double** outputs,
                                            int frames);
    static void setParameterEntry(AEffect* effect, int index, float value);
    static float getParameterEntry(AEffect* effect, int index);

    VstIntPtr dispatch(int opcode, int index, VstIntPtr value, void* ptr, float opt);

    // Host requests
    void setSampleRate(double rateHz);
    void setBlockSize(int32 samples);
    void setMainsOn(bool on);
    void applySetup();
    void setParameter(int32 index, float normalizedValue);
    void applyParameter(int32 index, ParamValue normalizedValue);
    float getParameter(int32 index);
    VstIntPtr writeParameterName(int32 index, char* text);
    VstIntPtr writeParameterLabel(int32 index, char* text);
    VstIntPtr writeParameterDisplay(int32 index, char* text);
    VstIntPtr writeParameterProperties(int32 index, Vst2Protocol::ParameterProperties* properties);
    VstIntPtr parseParameterText(int32 index, const char* text);
    VstIntPtr canBeAutomated(int32 index);
    VstIntPtr getChunk(void** data);
    VstIntPtr setChunk(const void* data, VstIntPtr byteCount);
    VstIntPtr setProgram(int32 program);
    VstIntPtr writeProgramName(int32 program, char* text);
    VstIntPtr setBypass(bool bypassed);
    VstIntPtr setProcessPrecision(VstIntPtr precision);
    VstIntPtr canDo(const char* feature) const;
    VstIntPtr tailSamples();
    // Audio thread, before the block the events belong to.
    VstIntPtr processEvents(const VstEvents* events);
    void takeMidiEvent(const VstMidiEvent& midi);
    void addNoteEvent(const VstMidiEvent& midi);
    void driveController(int32 controller, ParamValue normalizedValue);

    // Editor: the effect's VST3 view embedded in the host's X11 window, its timers driven
    // by the host's idle calls.
    bool hasEditorView();
    bool ensureEditorView();
    VstIntPtr getEditorRect(ERect** rect);
    VstIntPtr openEditor(void* parentWindow);
    void closeEditor();
    void idleEditor();

    // Audio thread; Sample is float or double, as the host calls.
    template <typename Sample>
    void processReplacing(Sample** inputs, Sample** outputs, int32 frames);
    template <typename Sample>
    void processChunk(Sample** inputs, Sample** outputs, int32 offset, int32 frames,
                      IParameterChanges* changes);
    // The block's events that fall into one part of it, moved to the part's own sample offsets.
    void selectChunkEvents(int32 offset, int32 frames, bool lastChunk);
    // The per-channel pointers of a part of the host's buffers.
    template <typename Sample> std::vector<Sample*>& channelPointers(BusDirection direction);
    void collectPendingChanges();
    ProcessContext* readHostTime(ProcessContext& context);

    int32 indexOfParameter(ParamID id) const;
    void queueForProcessor(int32 index, ParamValue normalizedValue);

    AEffect effect{};
    audioMasterCallback hostCallback;
    IPtr<IComponent> component;
    IPtr<IAudioProcessor> processor;
    IPtr<IEditController> controller;
    IPtr<IUnitInfo> unitInfo;

    std::string effectName;
    std::string vendorName;
    int32 vendorVersion = 0;

    std::vector<ParameterSlot> parameters;
    std::unique_ptr<std::atomic<float>[]> pendingValues;
    std::unique_ptr<std::atomic<bool>[]> pendingFlags;
    BlockParameterChanges blockChanges{0};
    BlockParameterChanges noChanges{0};
    int32 bypassIndex = -1;

    // Notes arrive as the VST3 event bus's events; controllers, channel pressure and pitch bend
    // drive the parameters the effect's MIDI mapping names (-1: none), as a VST3 host does.
    static constexpr int32 kMaxBlockEvents = 512;
    BlockEventList blockEvents{kMaxBlockEvents};
    BlockEventList chunkEvents{kMaxBlockEvents};
    std::array<int32, kCountCtrlNumber> controllerParameters{};

    ProgramListID programListId = kNoProgramListId;
    int32 programParameterIndex = -1;
    int32 programCount = 0;
    int32 currentProgram = 0;

    int32 inputChannels = 0;
    int32 outputChannels = 0;
    std::vector<float*> inputPointers;
    std::vector<float*> outputPointers;
    std::vector<double*> inputPointers64;
    std::vector<double*> outputPointers64;
    // What the host announced with effSetProcessPrecision, handed to setupProcessing.
    int32 symbolicSampleSize = kSample32;
    double sampleRateHz = 44100.0;
    int32 maxBlockSamples = 1024;
    bool active = false;
    bool componentInitialized = false;

    std::vector<char> chunk;

    IPtr<IPlugView> editorView;
#ifdef _WIN32
    // A Windows editor runs on its own window's messages.
    using EditorFrame = ResizingPlugFrame;
#else
    // An X11 editor runs on the host's idle calls.
    using EditorFrame = IdlePlugFrame;
#endif
    std::unique_ptr<EditorFrame> editorFrame;
    ERect editorRect{};
};

} // namespace Steinberg::Vst
