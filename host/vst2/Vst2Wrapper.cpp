// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/vst2/Vst2Wrapper.h"

#include "host/vst2/Utf16Text.h"
#include "host/vst3/sdk/PluginModule.h"

#include "public.sdk/source/common/memorystream.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

namespace Steinberg::Vst
{

namespace
{

constexpr int32 kVstVersionAnswer = 2400;
// The name handed to the effect by getName. Each char is widened to one UTF-16 unit, so the name
// must stay plain ASCII and shorter than a String128.
constexpr char kHostName[] = "VST2 host";
// What a VST2 host hands effEditOpen: its window, of the platform's own kind.
#ifdef _WIN32
const FIDString kHostWindowType = kPlatformTypeHWND;
#else
// Used both to test whether the editor supports the host's window and to attach it there.
const FIDString kHostWindowType = kPlatformTypeX11EmbedWindowID;
#endif

// A fixed effCanDo answer for one feature string. Features not in the table get 0.
struct CanDoAnswer
{
    const char* feature;
    VstIntPtr answer;
};

// "bypass" is answered separately: it depends on the effect having a bypass parameter.
constexpr CanDoAnswer kCanDoAnswers[] = {
    {"plugAsChannelInsert", Vst2Protocol::kCanDoYes}, {"plugAsSend", Vst2Protocol::kCanDoYes},
    {"receiveVstTimeInfo", Vst2Protocol::kCanDoYes},  {"receiveVstEvents", Vst2Protocol::kCanDoYes},
    {"receiveVstMidiEvent", Vst2Protocol::kCanDoYes},
};

// "1.1.0.0" -> 0x010100: major, minor and bug-fix number one byte each, the encoding VST2
// hosts decode to show "1.1.0".
int32 versionNumber(const char8* version)
{
    constexpr int kFields = 3;
    int32 number = 0;
    const char8* cursor = version;
    for (int field = 0; field < kFields; ++field)
    {
        char* end = nullptr;
        const long value = *cursor ? std::strtol(cursor, &end, 10) : 0;
        number = (number << 8) | static_cast<int32>(std::clamp(value, 0L, 255L));
        // If strtol parses no digits, the cursor stays where it is, and each remaining field reads
        // the same text again.
        if (end && end != cursor)
            cursor = *end == '.' ? end + 1 : end;
    }
    return number;
}

// MIDI status bytes without the channel.
constexpr uint8 kNoteOffStatus = 0x80;
constexpr uint8 kNoteOnStatus = 0x90;
constexpr uint8 kPolyPressureStatus = 0xA0;
constexpr uint8 kControlChangeStatus = 0xB0;
constexpr uint8 kChannelPressureStatus = 0xD0;
constexpr uint8 kPitchBendStatus = 0xE0;
// Dividing by these maps the largest 7-bit or 14-bit MIDI value to exactly 1.0.
constexpr double kMidiDataSteps = 127.0;
constexpr double kPitchBendSteps = 16383.0;

// Hosts show whatever the buffer holds, so a failed request still leaves an empty text.
void clearText(char* text)
{
    if (text)
        text[0] = '\0';
}

// Only the first audio bus of the given direction is counted. No bus, or a failed query, gives 0
// channels.
int32 channelCountOfBus(IComponent& component, BusDirection direction)
{
    if (component.getBusCount(kAudio, direction) < 1)
        return 0;
    BusInfo info{};
    if (component.getBusInfo(kAudio, direction, 0, info) != kResultTrue)
        return 0;
    return info.channelCount;
}

} // namespace

// Builds the wrapper around one instance of the class and hands the host the AEffect inside it.
// The wrapper lives until the host sends effClose. Any failure returns null and leaves nothing
// behind.
AEffect* Vst2Wrapper::create(IPluginFactory* factory, const TUID classId, int32 vst2UniqueId,
                             audioMasterCallback hostCallback)
{
    if (!factory || !hostCallback)
        return nullptr;
    IAudioProcessor* rawProcessor = nullptr;
    if (factory->createInstance(reinterpret_cast<FIDString>(classId), IAudioProcessor::iid,
                                reinterpret_cast<void**>(&rawProcessor)) != kResultOk ||
        !rawProcessor)
        return nullptr;
    // The reference from createInstance is adopted (false: no extra addRef). It is released when
    // the wrapper drops processor, or here if an early return happens first.
    IPtr<IAudioProcessor> processor(rawProcessor, false);
    FUnknownPtr<IComponent> component(processor);
    FUnknownPtr<IEditController> controller(processor);
    // The single instance must also be the component and the edit controller. The wrapper talks to
    // all three through the one object.
    if (!component || !controller)
        return nullptr;

    auto* wrapper = new (std::nothrow) Vst2Wrapper(hostCallback, IPtr<IComponent>(component),
                                                   processor, IPtr<IEditController>(controller));
    if (!wrapper)
        return nullptr;
    // A failed initialize is undone by the destructor, which terminates the component only if its
    // initialize succeeded.
    if (!wrapper->initialize(factory, classId, vst2UniqueId))
    {
        delete wrapper;
        return nullptr;
    }
    return &wrapper->effect;
}

Vst2Wrapper::Vst2Wrapper(audioMasterCallback callback, IPtr<IComponent> theComponent,
                         IPtr<IAudioProcessor> theProcessor, IPtr<IEditController> theController)
    : hostCallback(callback), component(std::move(theComponent)),
      processor(std::move(theProcessor)), controller(std::move(theController))
{
    // Paired with PluginModule::exit in the destructor.
    PluginModule::enter(nullptr);
}

// The teardown order matters. The editor is detached before the view is dropped, processing stops
// before terminate, and processor goes last because it holds the final reference to the instance.
Vst2Wrapper::~Vst2Wrapper()
{
    closeEditor();
    editorView = nullptr;
    if (componentInitialized)
    {
        setMainsOn(false);
        controller->setComponentHandler(nullptr);
        component->terminate();
    }
    unitInfo = nullptr;
    controller = nullptr;
    component = nullptr;
    processor = nullptr; // the last reference: the effect instance goes here
    PluginModule::exit();
}

// The order matters. Buses come before fillEffect, which reads the channel counts. Parameters come
// before programs and MIDI controllers, because both use the indices collectParameters sets.
bool Vst2Wrapper::initialize(IPluginFactory* factory, const TUID classId, int32 vst2UniqueId)
{
    // A component whose initialize failed must not see terminate.
    componentInitialized = component->initialize(static_cast<IHostApplication*>(this)) == kResultOk;
    if (!componentInitialized)
        return false;
    controller->setComponentHandler(this);
    unitInfo = FUnknownPtr<IUnitInfo>(controller);
    if (!setUpBuses())
        return false;
    describeClass(factory, classId);
    collectParameters();
    collectPrograms();
    collectMidiControllers();
    fillEffect(vst2UniqueId);
    return true;
}

// The vendor is taken from the factory and replaced by the class's own vendor when that is not
// empty. Name and version come from the class whose id matches. Without IPluginFactory2 the name
// stays empty and the version keeps its initial value.
void Vst2Wrapper::describeClass(IPluginFactory* factory, const TUID classId)
{
    PFactoryInfo factoryInfo{};
    if (factory->getFactoryInfo(&factoryInfo) == kResultOk)
        vendorName = factoryInfo.vendor;

    FUnknownPtr<IPluginFactory2> factory2(factory);
    const int32 count = factory->countClasses();
    for (int32 index = 0; factory2 && index < count; ++index)
    {
        PClassInfo2 info{};
        if (factory2->getClassInfo2(index, &info) != kResultOk ||
            std::memcmp(info.cid, classId, sizeof(TUID)) != 0)
            continue;
        effectName = info.name;
        if (info.vendor[0] != '\0')
            vendorName = info.vendor;
        vendorVersion = versionNumber(info.version);
    }
}

// An effect without an output channel is refused. The pointer vectors are sized here to the
// channel counts, so processChunk only fills them by index.
bool Vst2Wrapper::setUpBuses()
{
    inputChannels = channelCountOfBus(*component, kInput);
    outputChannels = channelCountOfBus(*component, kOutput);
    if (outputChannels < 1)
        return false;
    if (inputChannels > 0)
        component->activateBus(kAudio, kInput, 0, true);
    component->activateBus(kAudio, kOutput, 0, true);
    inputPointers.assign(static_cast<size_t>(inputChannels), nullptr);
    outputPointers.assign(static_cast<size_t>(outputChannels), nullptr);
    inputPointers64.assign(static_cast<size_t>(inputChannels), nullptr);
    outputPointers64.assign(static_cast<size_t>(outputChannels), nullptr);
    return true;
}

// A parameter's VST2 index is its position in parameters; infos that cannot be read are skipped.
// If several parameters carry the bypass or program-change flag, the last one wins.
void Vst2Wrapper::collectParameters()
{
    const int32 count = std::max(0, controller->getParameterCount());
    parameters.clear();
    for (int32 index = 0; index < count; ++index)
    {
        ParameterInfo info{};
        if (controller->getParameterInfo(index, info) != kResultOk)
            continue;
        if ((info.flags & ParameterInfo::kIsBypass) != 0)
            bypassIndex = static_cast<int32>(parameters.size());
        if ((info.flags & ParameterInfo::kIsProgramChange) != 0)
            programParameterIndex = static_cast<int32>(parameters.size());
        parameters.push_back({info.id, info.flags});
    }
    const size_t slots = parameters.size();
    // One atomic value and flag per parameter. Edits arrive on the host's or the editor's thread
    // and are collected on the audio thread.
    pendingValues = std::make_unique<std::atomic<float>[]>(slots);
    pendingFlags = std::make_unique<std::atomic<bool>[]>(slots);
    for (size_t slot = 0; slot < slots; ++slot)
    {
        pendingValues[slot].store(0.0f, std::memory_order_relaxed);
        pendingFlags[slot].store(false, std::memory_order_relaxed);
    }
    blockChanges = BlockParameterChanges(static_cast<int32>(slots));
}

void Vst2Wrapper::collectPrograms()
{
    // Programs are offered only when there is a program-change parameter to switch them. Only the
    // first program list is used.
    if (!unitInfo || programParameterIndex < 0 || unitInfo->getProgramListCount() < 1)
        return;
    ProgramListInfo info{};
    if (unitInfo->getProgramListInfo(0, info) != kResultOk)
        return;
    programListId = info.id;
    programCount = std::max(0, info.programCount);
}

void Vst2Wrapper::collectMidiControllers()
{
    // -1 marks a controller with no parameter. Only bus 0, channel 0 is asked, so all MIDI
    // channels drive the same parameters.
    controllerParameters.fill(-1);
    FUnknownPtr<IMidiMapping> mapping(controller);
    if (!mapping)
        return;
    for (int32 number = 0; number < kCountCtrlNumber; ++number)
    {
        ParamID id = 0;
        if (mapping->getMidiControllerAssignment(0, 0, static_cast<CtrlNumber>(number), id) ==
            kResultOk)
            controllerParameters[static_cast<size_t>(number)] = indexOfParameter(id);
    }
}

// Publishes the wrapper to the host through the AEffect. Its numbers come from the steps before,
// and the latency is read only once, here.
void Vst2Wrapper::fillEffect(int32 vst2UniqueId)
{
    effect.magic = kEffectMagic;
    effect.dispatcher = &Vst2Wrapper::dispatchEntry;
    // Hosts that announce replacing support never call the legacy accumulating slot; it
    // gets the replacing behaviour rather than a null pointer.
    effect.process = &Vst2Wrapper::processReplacingEntry;
    effect.processReplacing = &Vst2Wrapper::processReplacingEntry;
    const bool doubles = processor->canProcessSampleSize(kSample64) == kResultTrue;
    // The 64-bit slot stays null unless the processor accepts 64-bit samples, matching the flag
    // set below.
    effect.processDoubleReplacing = doubles ? &Vst2Wrapper::processDoubleReplacingEntry : nullptr;
    effect.setParameter = &Vst2Wrapper::setParameterEntry;
    effect.getParameter = &Vst2Wrapper::getParameterEntry;
    effect.numPrograms = programCount;
    effect.numParams = static_cast<int32>(parameters.size());
    effect.numInputs = inputChannels;
    effect.numOutputs = outputChannels;
    effect.flags = effFlagsCanReplacing | effFlagsProgramChunks;
    if (doubles)
        effect.flags |= effFlagsCanDoubleReplacing;
    // Asks for a view only to test it; the probe is released again.
    if (hasEditorView())
        effect.flags |= effFlagsHasEditor;
    effect.initialDelay = static_cast<t_fstInt32>(processor->getLatencySamples());
    effect.object = this;
    effect.uniqueID = vst2UniqueId;
    effect.version = vendorVersion;
}

Vst2Wrapper* Vst2Wrapper::fromEffect(AEffect* theEffect)
{
    // effect.object points back to the wrapper that owns the effect.
    return theEffect ? static_cast<Vst2Wrapper*>(theEffect->object) : nullptr;
}

// effClose deletes the wrapper, so nothing may touch it afterwards. This is why it is handled
// here, outside dispatch.
VstIntPtr Vst2Wrapper::dispatchEntry(AEffect* theEffect, int opcode, int index, VstIntPtr value,
                                     void* ptr, float opt)
{
    Vst2Wrapper* wrapper = fromEffect(theEffect);
    if (!wrapper)
        return 0;
    if (opcode == effClose)
    {
        delete wrapper;
        return 1;
    }
    return wrapper->dispatch(opcode, index, value, ptr, opt);
}

void Vst2Wrapper::processReplacingEntry(AEffect* theEffect, float** inputs, float** outputs,
                                        int frames)
{
    if (Vst2Wrapper* wrapper = fromEffect(theEffect))
        wrapper->processReplacing(inputs, outputs, frames);
}

void Vst2Wrapper::processDoubleReplacingEntry(AEffect* theEffect, double** inputs, double** outputs,
                                              int frames)
{
    if (Vst2Wrapper* wrapper = fromEffect(theEffect))
        wrapper->processReplacing(inputs, outputs, frames);
}

void Vst2Wrapper::setParameterEntry(AEffect* theEffect, int index, float value)
{
    if (Vst2Wrapper* wrapper = fromEffect(theEffect))
        wrapper->setParameter(index, value);
}

float Vst2Wrapper::getParameterEntry(AEffect* theEffect, int index)
{
    Vst2Wrapper* wrapper = fromEffect(theEffect);
    return wrapper ? wrapper->getParameter(index) : 0.0f;
}

// Maps each VST2 opcode to a member. Opcodes not listed answer 0.
VstIntPtr Vst2Wrapper::dispatch(int opcode, int index, VstIntPtr value, void* ptr, float opt)
{
    auto* text = static_cast<char*>(ptr);
    switch (opcode)
    {
    case effOpen:
        return 0;
    case effSetSampleRate:
        setSampleRate(opt);
        return 0;
    case effSetBlockSize:
        setBlockSize(static_cast<int32>(value));
        return 0;
    case effMainsChanged:
        setMainsOn(value != 0);
        return 0;
    case effGetParamName:
        return writeParameterName(index, text);
    case effGetParamLabel:
        return writeParameterLabel(index, text);
    case effGetParamDisplay:
        return writeParameterDisplay(index, text);
    case Vst2Protocol::kEffectGetParameterProperties:
        return writeParameterProperties(index,
                                        static_cast<Vst2Protocol::ParameterProperties*>(ptr));
    case effString2Parameter:
        return parseParameterText(index, text);
    case effCanBeAutomated:
        return canBeAutomated(index);
    case effGetChunk:
        return getChunk(static_cast<void**>(ptr));
    case effSetChunk:
        return setChunk(ptr, value);
    case effSetProgram:
        return setProgram(static_cast<int32>(value));
    case effGetProgram:
        return currentProgram;
    case effGetProgramName:
        return writeProgramName(currentProgram, text);
    case effGetProgramNameIndexed:
        return writeProgramName(index, text);
    case effGetEffectName:
    case effGetProductString:
        Vst2Text::copyTruncated(effectName.c_str(), text, Vst2Protocol::kEffectNameBytes);
        return text ? 1 : 0;
    case effGetVendorString:
        Vst2Text::copyTruncated(vendorName.c_str(), text, Vst2Protocol::kEffectNameBytes);
        return text ? 1 : 0;
    case effGetVendorVersion:
        return vendorVersion;
    case effGetPlugCategory:
        return kPlugCategEffect;
    case effGetVstVersion:
        return kVstVersionAnswer;
    case effCanDo:
        return canDo(text);
    case effEditGetRect:
        return getEditorRect(static_cast<ERect**>(ptr));
    case effEditOpen:
        return openEditor(ptr);
    case effEditClose:
        closeEditor();
        return 1;
    case effEditIdle:
        idleEditor();
        return 0;
    case Vst2Protocol::kEffectGetTailSize:
        return tailSamples();
    case Vst2Protocol::kEffectSetBypass:
        return setBypass(value != 0);
    case effSetProcessPrecision:
        return setProcessPrecision(value);
    case effProcessEvents:
        return processEvents(static_cast<const VstEvents*>(ptr));
    default:
        return 0;
    }
}

// Non-positive rates are ignored and keep the previous one.
void Vst2Wrapper::setSampleRate(double rateHz)
{
    if (rateHz <= 0.0)
        return;
    sampleRateHz = rateHz;
    applySetup();
}

void Vst2Wrapper::setBlockSize(int32 samples)
{
    if (samples <= 0)
        return;
    maxBlockSamples = samples;
    applySetup();
}

// A suspended effect takes the setup at once, so that what depends on the sample rate (the
// tail) is right before the host resumes it. A running VST3 effect must not see a new setup;
// it is stopped and restarted around it.
void Vst2Wrapper::applySetup()
{
    if (!active)
    {
        ProcessSetup setup{kRealtime, symbolicSampleSize, maxBlockSamples, sampleRateHz};
        processor->setupProcessing(setup);
        return;
    }
    // Switching off and on again passes the new setup through setMainsOn(true).
    setMainsOn(false);
    setMainsOn(true);
}

// Calls that repeat the current state do nothing. Switching on goes setup, then setActive, then
// setProcessing; switching off goes in the reverse order.
void Vst2Wrapper::setMainsOn(bool on)
{
    if (on == active)
        return;
    if (on)
    {
        ProcessSetup setup{kRealtime, symbolicSampleSize, maxBlockSamples, sampleRateHz};
        processor->setupProcessing(setup);
        component->setActive(true);
        processor->setProcessing(true);
    }
    else
    {
        processor->setProcessing(false);
        component->setActive(false);
    }
    active = on;
}

// The program parameter chooses a program like effSetProgram does.
void Vst2Wrapper::setParameter(int32 index, float normalizedValue)
{
    if (index < 0 || index >= static_cast<int32>(parameters.size()))
        return;
    // Values are clamped to 0..1. For the program parameter, the value is turned into a plain
    // program number. With a plain range of 0..4, a value of 0.5 gives 2.0, which rounds to
    // program 2.
    const ParamValue value = std::clamp(static_cast<ParamValue>(normalizedValue), 0.0, 1.0);
    if (index == programParameterIndex)
        setProgram(static_cast<int32>(std::lround(
            controller->normalizedParamToPlain(parameters[static_cast<size_t>(index)].id, value))));
    else
        applyParameter(index, value);
}

// The controller gets the value so that getParameter and the editor see it. The queue carries it
// to the processor with the next block.
void Vst2Wrapper::applyParameter(int32 index, ParamValue normalizedValue)
{
    controller->setParamNormalized(parameters[static_cast<size_t>(index)].id, normalizedValue);
    queueForProcessor(index, normalizedValue);
}

float Vst2Wrapper::getParameter(int32 index)
{
    if (index < 0 || index >= static_cast<int32>(parameters.size()))
        return 0.0f;
    return static_cast<float>(
        controller->getParamNormalized(parameters[static_cast<size_t>(index)].id));
}

// The value is stored before the flag is released. collectPendingChanges acquires the flag first,
// so it always reads this value or a newer one. Several writes before one block deliver only the
// last value.
void Vst2Wrapper::queueForProcessor(int32 index, ParamValue normalizedValue)
{
    pendingValues[static_cast<size_t>(index)].store(static_cast<float>(normalizedValue),
                                                    std::memory_order_relaxed);
    pendingFlags[static_cast<size_t>(index)].store(true, std::memory_order_release);
}

// Linear search that returns -1 for an unknown id.
int32 Vst2Wrapper::indexOfParameter(ParamID id) const
{
    for (size_t index = 0; index < parameters.size(); ++index)
        if (parameters[index].id == id)
            return static_cast<int32>(index);
    return -1;
}

// The name fits the eight bytes every host gives, so it is the short title; hosts that ask for
// the parameter's properties get the full one too.
VstIntPtr Vst2Wrapper::writeParameterName(int32 index, char* text)
{
    // The buffer is cleared before the checks, so a refused request leaves an empty text instead
    // of stale bytes.
    clearText(text);
    ParameterInfo info{};
    if (!text || index < 0 || index >= static_cast<int32>(parameters.size()) ||
        controller->getParameterInfo(index, info) != kResultOk)
        return 0;
    Vst2Text::copyUtf16AsUtf8(info.shortTitle[0] != 0 ? info.shortTitle : info.title, text,
                              Vst2Protocol::kParameterTextBytes);
    return 1;
}

VstIntPtr Vst2Wrapper::writeParameterProperties(int32 index,
                                                Vst2Protocol::ParameterProperties* properties)
{
    ParameterInfo info{};
    if (!properties || index < 0 || index >= static_cast<int32>(parameters.size()) ||
        controller->getParameterInfo(index, info) != kResultOk)
        return 0;
    *properties = Vst2Protocol::ParameterProperties{};
    Vst2Text::copyUtf16AsUtf8(info.title, properties->label, Vst2Protocol::kParameterLabelBytes);
    Vst2Text::copyUtf16AsUtf8(info.shortTitle[0] != 0 ? info.shortTitle : info.title,
                              properties->shortLabel, Vst2Protocol::kParameterTextBytes);
    return 1;
}

VstIntPtr Vst2Wrapper::writeParameterLabel(int32 index, char* text)
{
    clearText(text);
    ParameterInfo info{};
    if (!text || index < 0 || index >= static_cast<int32>(parameters.size()) ||
        controller->getParameterInfo(index, info) != kResultOk)
        return 0;
    // The label is the parameter's unit text.
    Vst2Text::copyUtf16AsUtf8(info.units, text, Vst2Protocol::kParameterTextBytes);
    return 1;
}

VstIntPtr Vst2Wrapper::writeParameterDisplay(int32 index, char* text)
{
    clearText(text);
    if (!text || index < 0 || index >= static_cast<int32>(parameters.size()))
        return 0;
    const ParamID id = parameters[static_cast<size_t>(index)].id;
    String128 display{};
    // Formats the controller's current value, not a value waiting in the queue.
    if (controller->getParamStringByValue(id, controller->getParamNormalized(id), display) !=
        kResultOk)
        return 0;
    Vst2Text::copyUtf16AsUtf8(display, text, Vst2Protocol::kParameterTextBytes);
    return 1;
}

VstIntPtr Vst2Wrapper::parseParameterText(int32 index, const char* text)
{
    if (index < 0 || index >= static_cast<int32>(parameters.size()))
        return 0;
    // A null text is only a question whether the index exists.
    if (!text)
        return 1; // the host only asks whether the parameter exists
    String128 wide{};
    // Each byte is widened to one UTF-16 unit, at most 127 of them, which leaves room for the zero
    // in String128.
    for (size_t i = 0; text[i] != '\0' && i + 1 < std::size(wide); ++i)
        wide[i] = static_cast<unsigned char>(text[i]); // hosts send plain ASCII text
    ParamValue value = 0.0;
    if (controller->getParamValueByString(parameters[static_cast<size_t>(index)].id, wide, value) !=
        kResultOk)
        return 0;
    // The parsed normalized value goes through setParameter, so the text of the program parameter
    // selects a program.
    setParameter(index, static_cast<float>(value));
    return 1;
}

VstIntPtr Vst2Wrapper::canBeAutomated(int32 index)
{
    if (index < 0 || index >= static_cast<int32>(parameters.size()))
        return 0;
    return (parameters[static_cast<size_t>(index)].flags & ParameterInfo::kCanAutomate) != 0;
}

// Only the component's state is saved. The bytes stay in the chunk member, so the pointer given to
// the host stays valid after the return and until the next getChunk.
VstIntPtr Vst2Wrapper::getChunk(void** data)
{
    if (!data)
        return 0;
    *data = nullptr;
    MemoryStream stream;
    if (component->getState(&stream) != kResultOk)
        return 0;
    chunk.assign(stream.getData(), stream.getData() + stream.getSize());
    *data = chunk.data();
    return static_cast<VstIntPtr>(chunk.size());
}

// Both the component and the controller read the same bytes. Both are always tried, but 1 is
// returned only if both succeed.
VstIntPtr Vst2Wrapper::setChunk(const void* data, VstIntPtr byteCount)
{
    if (!data || byteCount <= 0)
        return 0;
    // The stream only reads; the host keeps the bytes.
    MemoryStream stream(const_cast<void*>(data), static_cast<TSize>(byteCount));
    const tresult componentResult = component->setState(&stream);
    // Rewinds so the controller reads from the start the bytes the component has just read.
    stream.seek(0, IBStream::kIBSeekSet, nullptr);
    const tresult controllerResult = controller->setComponentState(&stream);
    return componentResult == kResultOk && controllerResult == kResultOk ? 1 : 0;
}

// Hosts store their settings by setting every parameter again, the program among them: choosing
// the current program once more keeps the edits made since, as a VST2 program holds them. Only
// another program is recalled.
VstIntPtr Vst2Wrapper::setProgram(int32 program)
{
    // Refused when there is no program parameter or the number is outside 0..programCount-1.
    if (programParameterIndex < 0 || program < 0 || program >= programCount)
        return 0;
    if (program == currentProgram)
        return 1;
    const ParamID id = parameters[static_cast<size_t>(programParameterIndex)].id;
    // currentProgram is set before applyParameter is called.
    currentProgram = program;
    applyParameter(programParameterIndex, controller->plainParamToNormalized(id, program));
    return 1;
}

VstIntPtr Vst2Wrapper::writeProgramName(int32 program, char* text)
{
    clearText(text);
    // Names come from the program list found by collectPrograms.
    if (!text || !unitInfo || program < 0 || program >= programCount)
        return 0;
    String128 name{};
    if (unitInfo->getProgramName(programListId, program, name) != kResultOk)
        return 0;
    Vst2Text::copyUtf16AsUtf8(name, text, Vst2Protocol::kProgramNameBytes);
    return 1;
}

VstIntPtr Vst2Wrapper::setBypass(bool bypassed)
{
    if (bypassIndex < 0)
        return 0;
    // Goes through setParameter, so the host's bypass lands on the same bypass parameter as the
    // host's automation does.
    setParameter(bypassIndex, bypassed ? 1.0f : 0.0f);
    return 1;
}

// Hosts choose the precision while the effect is suspended; it takes effect on resumption.
VstIntPtr Vst2Wrapper::setProcessPrecision(VstIntPtr precision)
{
    // Any value other than the 64-bit constant asks for 32-bit samples. A request is refused while
    // the effect is running or when the processor cannot handle that size.
    const int32 size = precision == kVstProcessPrecision64 ? kSample64 : kSample32;
    if (active || processor->canProcessSampleSize(size) != kResultTrue)
        return 0;
    symbolicSampleSize = size;
    return 1;
}

VstIntPtr Vst2Wrapper::canDo(const char* feature) const
{
    // 0 is VST2's "don't know", next to kCanDoYes and kCanDoNo.
    if (!feature)
        return 0;
    if (std::strcmp(feature, "bypass") == 0)
        return bypassIndex >= 0 ? Vst2Protocol::kCanDoYes : Vst2Protocol::kCanDoNo;
    for (const CanDoAnswer& entry : kCanDoAnswers)
        if (std::strcmp(feature, entry.feature) == 0)
            return entry.answer;
    return 0;
}

VstIntPtr Vst2Wrapper::tailSamples()
{
    const uint32 tail = processor->getTailSamples();
    // An infinite tail becomes the largest 32-bit value.
    return tail == kInfiniteTail ? 0x7FFFFFFF : static_cast<VstIntPtr>(tail);
}

// Outputs are silenced when the effect is suspended, or when inputs are expected but missing.
// Otherwise the block is cut into parts of at most maxBlockSamples: 1000 frames with a limit of
// 512 go as 512 frames at offset 0 and 488 at 512.
template <typename Sample>
void Vst2Wrapper::processReplacing(Sample** inputs, Sample** outputs, int32 frames)
{
    if (!outputs || frames <= 0)
        return;
    if (!active || (inputChannels > 0 && !inputs))
    {
        for (int32 channel = 0; channel < outputChannels; ++channel)
            if (outputs[channel])
                std::fill_n(outputs[channel], frames, Sample{0});
        // Events from this call are dropped once it ends, so they never reach a later block.
        blockEvents.clear();
        return;
    }
    collectPendingChanges();
    IParameterChanges* changes = &blockChanges;
    for (int32 offset = 0; offset < frames; offset += maxBlockSamples)
    {
        const int32 chunkFrames = std::min(maxBlockSamples, frames - offset);
        selectChunkEvents(offset, chunkFrames, offset + chunkFrames == frames);
        processChunk(inputs, outputs, offset, chunkFrames, changes);
        changes = &noChanges; // every change was delivered with the first part
    }
    blockEvents.clear();
}

// Picks the block's events that fall inside this part and moves them to part-relative offsets. In
// the last part of 1000 frames (offset 512, 488 frames), an event at 1200 is clamped to 999 and
// delivered at 487.
void Vst2Wrapper::selectChunkEvents(int32 offset, int32 frames, bool lastChunk)
{
    chunkEvents.clear();
    Event event{};
    for (int32 index = 0; blockEvents.getEvent(index, event) == kResultOk; ++index)
    {
        // An event placed past the block's end still happens, on its last frame.
        if (lastChunk)
            event.sampleOffset = std::min(event.sampleOffset, offset + frames - 1);
        if (event.sampleOffset < offset || event.sampleOffset >= offset + frames)
            continue;
        event.sampleOffset -= offset;
        chunkEvents.addEvent(event);
    }
}

// Events are gathered into blockEvents and reach the processor with the next processReplacing.
// Non-MIDI events are ignored.
VstIntPtr Vst2Wrapper::processEvents(const VstEvents* events)
{
    if (!events)
        return 0;
    for (int index = 0; index < events->numEvents; ++index)
    {
        const VstEvent* event = events->events[index];
        if (event && event->type == kVstMidiType)
            takeMidiEvent(*reinterpret_cast<const VstMidiEvent*>(event));
    }
    return 1;
}

void Vst2Wrapper::takeMidiEvent(const VstMidiEvent& midi)
{
    // The channel nibble is dropped from the status, and the data bytes are limited to 7 bits.
    const auto status = static_cast<uint8>(midi.midiData[0] & 0xF0);
    const uint8 data1 = midi.midiData[1] & 0x7F;
    const uint8 data2 = midi.midiData[2] & 0x7F;
    switch (status)
    {
    case kNoteOffStatus:
    case kNoteOnStatus:
    case kPolyPressureStatus:
        addNoteEvent(midi);
        break;
    case kControlChangeStatus:
        // The controller number picks the parameter, and its value 0..127 becomes 0..1.
        driveController(data1, data2 / kMidiDataSteps);
        break;
    case kChannelPressureStatus:
        driveController(kAfterTouch, data1 / kMidiDataSteps);
        break;
    case kPitchBendStatus:
        // The second byte is the high seven bits. The center 0x00, 0x40 gives 8192 / 16383, about
        // 0.5.
        driveController(kPitchBend, ((data2 << 7) | data1) / kPitchBendSteps);
        break;
    default:
        break;
    }
}

// A note-on with velocity 0 becomes a note-off. A negative deltaFrames is clamped to 0. Note ids
// are -1.
void Vst2Wrapper::addNoteEvent(const VstMidiEvent& midi)
{
    const auto status = static_cast<uint8>(midi.midiData[0] & 0xF0);
    const auto channel = static_cast<int16>(midi.midiData[0] & 0x0F);
    const auto pitch = static_cast<int16>(midi.midiData[1] & 0x7F);
    const float velocity = static_cast<float>((midi.midiData[2] & 0x7F) / kMidiDataSteps);
    Event event{};
    event.busIndex = 0;
    // Offsets past the block's end are handled in selectChunkEvents.
    event.sampleOffset = std::max(midi.deltaFrames, 0);
    if (status == kPolyPressureStatus)
    {
        event.type = Event::kPolyPressureEvent;
        event.polyPressure = {channel, pitch, velocity, -1};
    }
    else if (status == kNoteOnStatus && velocity > 0.0f)
    {
        event.type = Event::kNoteOnEvent;
        event.noteOn = {channel, pitch, 0.0f, velocity, 0, -1};
    }
    else
    {
        event.type = Event::kNoteOffEvent;
        event.noteOff = {channel, pitch, velocity, -1, 0.0f};
    }
    blockEvents.addEvent(event);
}

// Queues the value for the processor only, through the parameter mapped in collectMidiControllers.
// Unmapped controllers do nothing.
void Vst2Wrapper::driveController(int32 number, ParamValue normalizedValue)
{
    const int32 index = controllerParameters[static_cast<size_t>(number)];
    if (index >= 0)
        queueForProcessor(index, normalizedValue);
}

// Runs on the audio thread before each block. Each flag is cleared as it is read, so an edit is
// delivered once.
void Vst2Wrapper::collectPendingChanges()
{
    blockChanges.clear();
    for (size_t index = 0; index < parameters.size(); ++index)
        if (pendingFlags[index].exchange(false, std::memory_order_acquire))
            blockChanges.add(parameters[index].id,
                             pendingValues[index].load(std::memory_order_relaxed));
}

template <typename Sample>
std::vector<Sample*>& Vst2Wrapper::channelPointers(BusDirection direction)
{
    // The sample type picks the 32-bit or 64-bit pointer vectors at compile time.
    if constexpr (std::is_same_v<Sample, double>)
        return direction == kInput ? inputPointers64 : outputPointers64;
    else
        return direction == kInput ? inputPointers : outputPointers;
}

template <typename Sample>
void Vst2Wrapper::processChunk(Sample** inputs, Sample** outputs, int32 offset, int32 frames,
                               IParameterChanges* changes)
{
    std::vector<Sample*>& inputParts = channelPointers<Sample>(kInput);
    std::vector<Sample*>& outputParts = channelPointers<Sample>(kOutput);
    // Moves each channel pointer to this part's offset. Only bus 0 exists on each side.
    for (int32 channel = 0; channel < inputChannels; ++channel)
        inputParts[static_cast<size_t>(channel)] = inputs[channel] + offset;
    for (int32 channel = 0; channel < outputChannels; ++channel)
        outputParts[static_cast<size_t>(channel)] = outputs[channel] + offset;

    constexpr bool doubles = std::is_same_v<Sample, double>;
    AudioBusBuffers inputBus{};
    inputBus.numChannels = inputChannels;
    AudioBusBuffers outputBus{};
    outputBus.numChannels = outputChannels;
    if constexpr (doubles)
    {
        inputBus.channelBuffers64 = inputParts.data();
        outputBus.channelBuffers64 = outputParts.data();
    }
    else
    {
        inputBus.channelBuffers32 = inputParts.data();
        outputBus.channelBuffers32 = outputParts.data();
    }

    ProcessContext context{};
    ProcessData data{};
    data.processMode = kRealtime;
    data.symbolicSampleSize = doubles ? kSample64 : kSample32;
    data.numSamples = frames;
    data.numInputs = inputChannels > 0 ? 1 : 0;
    data.numOutputs = 1;
    // With no input channels, no input bus is passed at all.
    data.inputs = inputChannels > 0 ? &inputBus : nullptr;
    data.outputs = &outputBus;
    data.inputParameterChanges = changes;
    data.inputEvents = &chunkEvents;
    // May be null when the host gives no usable tempo.
    data.processContext = readHostTime(context);
    processor->process(data);
}

// Without a valid tempo from the host no context is passed, so the effect keeps the time
// information it had rather than seeing a tempo of zero.
ProcessContext* Vst2Wrapper::readHostTime(ProcessContext& context)
{
    // The flags in the value ask the host to fill in tempo, time signature and musical position.
    const VstIntPtr wanted = kVstTempoValid | kVstTimeSigValid | kVstPpqPosValid;
    const auto* time = reinterpret_cast<const VstTimeInfo*>(
        hostCallback(&effect, audioMasterGetTime, 0, wanted, nullptr, 0.0f));
    if (!time || (time->flags & kVstTempoValid) == 0 || time->tempo <= 0.0)
        return nullptr;
    context.sampleRate = sampleRateHz;
    // The host's sample position is truncated to whole samples.
    context.projectTimeSamples = static_cast<TSamples>(time->samplePos);
    context.tempo = time->tempo;
    context.state = ProcessContext::kTempoValid;
    if ((time->flags & kVstTransportPlaying) != 0)
        context.state |= ProcessContext::kPlaying;
    if ((time->flags & kVstTimeSigValid) != 0)
    {
        context.timeSigNumerator = time->timeSigNumerator;
        context.timeSigDenominator = time->timeSigDenominator;
        context.state |= ProcessContext::kTimeSigValid;
    }
    if ((time->flags & kVstPpqPosValid) != 0)
    {
        context.projectTimeMusic = time->ppqPos;
        context.state |= ProcessContext::kProjectTimeMusicValid;
    }
    return &context;
}

bool Vst2Wrapper::hasEditorView()
{
    IPtr<IPlugView> probe = owned(controller->createView(ViewType::kEditor));
    return probe && probe->isPlatformTypeSupported(kHostWindowType) == kResultTrue;
}

// An existing view is kept; a new one is created only when none is held.
bool Vst2Wrapper::ensureEditorView()
{
    if (!editorView)
        editorView = owned(controller->createView(ViewType::kEditor));
    return editorView != nullptr;
}

VstIntPtr Vst2Wrapper::getEditorRect(ERect** rect)
{
    ViewRect size{};
    if (!rect || !ensureEditorView() || editorView->getSize(&size) != kResultOk)
        return 0;
    // ERect is top, left, bottom, right, so the height goes in as bottom and the width as right,
    // and both are cut to short. The rect lives in a member because the host keeps the pointer.
    editorRect =
        ERect{0, 0, static_cast<short>(size.getHeight()), static_cast<short>(size.getWidth())};
    *rect = &editorRect;
    return 1;
}

VstIntPtr Vst2Wrapper::openEditor(void* parentWindow)
{
    if (!parentWindow || !ensureEditorView() ||
        editorView->isPlatformTypeSupported(kHostWindowType) != kResultTrue)
        return 0;
    closeEditor();
    // The view's resize requests go to the host as audioMasterSizeWindow. They succeed when the
    // host answers nonzero.
    editorFrame = std::make_unique<EditorFrame>(
        [this](int32 width, int32 height) {
            return hostCallback(&effect, audioMasterSizeWindow, width, height, nullptr, 0.0f) != 0;
        });
    editorView->setFrame(editorFrame.get());
    if (editorView->attached(parentWindow, kHostWindowType) != kResultOk)
    {
        // A failed attach detaches the frame again, so no frame is left without a window.
        editorView->setFrame(nullptr);
        editorFrame.reset();
        return 0;
    }
    return 1;
}

void Vst2Wrapper::closeEditor()
{
    // With no frame, there is no open editor to remove.
    if (!editorFrame)
        return;
    editorView->removed();
    editorView->setFrame(nullptr);
    editorView = nullptr; // a reopened editor starts from a fresh view
    editorFrame.reset();
}

void Vst2Wrapper::idleEditor()
{
#ifndef _WIN32
    // Idle ticks reach the frame only on non-Windows builds.
    if (editorFrame)
        editorFrame->idle();
#endif
}

tresult PLUGIN_API Vst2Wrapper::queryInterface(const TUID iid, void** obj)
{
    // FUnknown is answered with the IHostApplication base, so both ids lead to the same pointer.
    QUERY_INTERFACE(iid, obj, FUnknown::iid, IHostApplication)
    QUERY_INTERFACE(iid, obj, IHostApplication::iid, IHostApplication)
    QUERY_INTERFACE(iid, obj, IComponentHandler::iid, IComponentHandler)
    *obj = nullptr;
    return kNoInterface;
}

tresult PLUGIN_API Vst2Wrapper::getName(String128 name)
{
    if (!name)
        return kInvalidArgument;
    // Widens the ASCII host name one unit per char and adds the terminating zero.
    size_t i = 0;
    for (; kHostName[i] != '\0'; ++i)
        name[i] = static_cast<char16>(kHostName[i]);
    name[i] = 0;
    return kResultOk;
}

tresult PLUGIN_API Vst2Wrapper::createInstance(TUID /*cid*/, TUID /*iid*/, void** obj)
{
    if (obj)
        *obj = nullptr;
    return kNotImplemented; // a single-object effect sends itself no messages
}

tresult PLUGIN_API Vst2Wrapper::beginEdit(ParamID id)
{
    // The editor reports parameter ids, while the host knows VST2 indices. Unknown ids are
    // refused.
    const int32 index = indexOfParameter(id);
    if (index < 0)
        return kInvalidArgument;
    hostCallback(&effect, audioMasterBeginEdit, index, 0, nullptr, 0.0f);
    return kResultOk;
}

tresult PLUGIN_API Vst2Wrapper::performEdit(ParamID id, ParamValue valueNormalized)
{
    const int32 index = indexOfParameter(id);
    if (index < 0)
        return kInvalidArgument;
    // The edit goes to the processor directly and to the host as automation at the same index.
    queueForProcessor(index, valueNormalized);
    hostCallback(&effect, audioMasterAutomate, index, 0, nullptr,
                 static_cast<float>(valueNormalized));
    return kResultOk;
}

tresult PLUGIN_API Vst2Wrapper::endEdit(ParamID id)
{
    const int32 index = indexOfParameter(id);
    if (index < 0)
        return kInvalidArgument;
    hostCallback(&effect, audioMasterEndEdit, index, 0, nullptr, 0.0f);
    return kResultOk;
}

tresult PLUGIN_API Vst2Wrapper::restartComponent(int32 /*flags*/)
{
    // VST2 hosts read parameter values on demand; there is nothing to announce.
    return kResultOk;
}

} // namespace Steinberg::Vst
