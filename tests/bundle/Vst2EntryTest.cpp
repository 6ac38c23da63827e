// SPDX-License-Identifier: GPL-3.0-or-later
// The VST2 entry point of the built library, driven like a VST2 host drives it.
#include "tests/bundle/LoadedModule.h"

#include <pluginterfaces/fst/fst.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace
{

using MainFunction = AEffect* (*)(audioMasterCallback);
using ExitFunction = bool (*)();

// Dispatcher opcodes named here for the bypass, tail-size and parameter-properties requests the
// tests send.
constexpr int kSetBypassOpcode = 44;
constexpr int kGetTailSizeOpcode = 52;
constexpr int kGetParameterPropertiesOpcode = 56;

// What the stub host answers; reset for every test.
struct HostState
{
    // version 2400 is what audioMasterVersion answers; the entry point refuses a host that answers
    // 0.
    VstIntPtr version = 2400;
    bool tempoKnown = false;
    VstTimeInfo time{};
    int timeRequests = 0;
};
// A single global, because the callback gets no pointer to the test; SetUp resets it so that one
// test's settings do not leak into the next.
HostState host;

VstIntPtr hostCallback(AEffect* /*effect*/, int opcode, int /*index*/, VstIntPtr /*value*/,
                       void* /*ptr*/, float /*opt*/)
{
    switch (opcode)
    {
    case audioMasterVersion:
        return host.version;
    case audioMasterGetTime:
        ++host.timeRequests;
        // Time info is handed out only when a tempo is set; a null answer means the host knows no
        // time.
        return host.tempoKnown ? reinterpret_cast<VstIntPtr>(&host.time) : 0;
    default:
        return 0;
    }
}

using Stereo = std::vector<std::vector<float>>;

class Vst2EntryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host = HostState{};
        ASSERT_TRUE(module.isLoaded()) << module.loadError();
        // Both symbols are looked up by name, the way a VST2 host finds them in the library.
        vstMain = module.function<MainFunction>("VSTPluginMain");
        moduleExit = module.function<ExitFunction>("ModuleExit");
        ASSERT_TRUE(vstMain && moduleExit);
    }

    void TearDown() override
    {
        // Each effect opened by a test is closed here, also when the test stopped early at an
        // assertion.
        for (AEffect* effect : opened)
            EXPECT_EQ(dispatch(effect, effClose), 1);
        // After the closes, the test expects ModuleExit to return false.
        EXPECT_FALSE(moduleExit()) << "every effect gave its module entry back when closed";
    }

    // Drives an effect the way a host does: open, sample rate, block size, then resume with
    // effMainsChanged 1.
    AEffect* openEffect(float rate = 44100.0f, VstIntPtr blockSamples = 512)
    {
        AEffect* effect = vstMain(&hostCallback);
        if (!effect)
            return nullptr;
        // Recorded before anything else is dispatched, so TearDown closes it whatever happens
        // next.
        opened.push_back(effect);
        dispatch(effect, effOpen);
        dispatch(effect, effSetSampleRate, 0, 0, nullptr, rate);
        dispatch(effect, effSetBlockSize, 0, blockSamples);
        dispatch(effect, effMainsChanged, 0, 1);
        return effect;
    }

    static VstIntPtr dispatch(AEffect* effect, int opcode, int index = 0, VstIntPtr value = 0,
                              void* ptr = nullptr, float opt = 0.0f)
    {
        return effect->dispatcher(effect, opcode, index, value, ptr, opt);
    }

    static std::string text(AEffect* effect, int opcode, int index = 0, size_t capacity = 256)
    {
        // The buffer is prefilled with 'x', so an expected empty string proves the effect wrote a
        // terminator; without any write the result would be `capacity` x's.
        std::vector<char> buffer(capacity, 'x');
        dispatch(effect, opcode, index, 0, buffer.data());
        return std::string(buffer.data(), strnlen(buffer.data(), capacity));
    }

    // Feeds the input in blocks of blockSamples, the last one shorter: 44100 frames in blocks of
    // 1000 are 44 full blocks and one of 100. Each block points into the same offset of input and
    // output.
    static Stereo render(AEffect* effect, Stereo input, int blockSamples = 512)
    {
        Stereo output(2, std::vector<float>(input[0].size()));
        for (size_t offset = 0; offset < input[0].size();
             offset += static_cast<size_t>(blockSamples))
        {
            const int frames = static_cast<int>(
                std::min<size_t>(static_cast<size_t>(blockSamples), input[0].size() - offset));
            float* in[2] = {input[0].data() + offset, input[1].data() + offset};
            float* out[2] = {output[0].data() + offset, output[1].data() + offset};
            effect->processReplacing(effect, in, out, frames);
        }
        return output;
    }

    static Stereo impulse(size_t frames)
    {
        Stereo signal(2, std::vector<float>(frames));
        // A unit sample at frame 0 on both channels, silence after it.
        signal[0][0] = signal[1][0] = 1.0f;
        return signal;
    }

    static Stereo quietNoise(size_t frames, float amplitude = 1e-3f)
    {
        Stereo signal(2, std::vector<float>(frames));
        // A fixed seed, so every call yields the same sequence and two renders of it can be
        // compared sample by sample.
        uint32_t state = 0x2468ACEu;
        for (auto& channel : signal)
            for (float& sample : channel)
            {
                state = state * 1664525u + 1013904223u;
                // state >> 8 keeps 24 bits, 0 to 16777215; divided by 8388608 that gives 0 up to
                // just under 2, and minus 1 gives -1 up to just under 1, scaled by the amplitude.
                sample = amplitude * (static_cast<float>(state >> 8) / 8388608.0f - 1.0f);
            }
        return signal;
    }

    // Echo time of the left channel after the smoothing of a new setting has settled.
    static double settledEchoMs(AEffect* effect, double rate)
    {
        // 1.5 s of quiet noise first lets the smoothing of the new setting settle before the
        // impulse is measured.
        render(effect, quietNoise(static_cast<size_t>(1.5 * rate)));
        const Stereo out = render(effect, impulse(static_cast<size_t>(2.5 * rate)));
        // The search starts at 10 ms, 480 samples at 48 kHz, to skip the dry impulse at frame 0;
        // the loudest sample after it is taken as the echo.
        size_t loudest = static_cast<size_t>(0.01 * rate);
        for (size_t i = loudest; i < out[0].size(); ++i)
            if (std::fabs(out[0][i]) > std::fabs(out[0][loudest]))
                loudest = i;
        // Frames become milliseconds: 12000 frames at 48000 Hz give 250 ms.
        return 1000.0 * static_cast<double>(loudest) / rate;
    }

    LoadedModule module;
    MainFunction vstMain = nullptr;
    ExitFunction moduleExit = nullptr;
    std::vector<AEffect*> opened;
};

TEST_F(Vst2EntryTest, RefusesHostsWithoutCallbackOrVersion)
{
    // Without a callback, or with a host that reports version 0, no effect is created.
    EXPECT_EQ(vstMain(nullptr), nullptr);
    host.version = 0;
    EXPECT_EQ(vstMain(&hostCallback), nullptr);
}

TEST_F(Vst2EntryTest, DescribesTheEffectToTheHost)
{
    AEffect* effect = openEffect();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->magic, kEffectMagic);
    EXPECT_EQ(effect->numInputs, 2);
    EXPECT_EQ(effect->numOutputs, 2);
    EXPECT_EQ(effect->numParams, 51);
    EXPECT_EQ(effect->uniqueID, CCONST('z', 'M', 'd', 'Q'));
    EXPECT_EQ(effect->version, 0x010100) << "1.1.0: major, minor and bug-fix a byte each";
    EXPECT_EQ(dispatch(effect, effGetVendorVersion), 0x010100);
    EXPECT_NE(effect->flags & effFlagsCanReplacing, 0);
    EXPECT_NE(effect->flags & effFlagsProgramChunks, 0);

    // The editor flag promises a view whose size the host can ask before opening it.
    ERect* editorRect = nullptr;
    // The editor flag must agree with whether effEditGetRect returns a non-empty rectangle.
    const bool sized = dispatch(effect, effEditGetRect, 0, 0, &editorRect) == 1 && editorRect &&
                       editorRect->right > editorRect->left && editorRect->bottom > editorRect->top;
    EXPECT_EQ((effect->flags & effFlagsHasEditor) != 0, sized);
    EXPECT_EQ(dispatch(effect, effEditOpen, 0, 0, nullptr), 0) << "no parent window, no editor";

    EXPECT_EQ(effect->numPrograms, 1);
    EXPECT_EQ(text(effect, effGetProgramName), "Factory Preset");
    // Index 1 is past the single program, and the effect must still write an empty, terminated
    // name.
    EXPECT_EQ(text(effect, effGetProgramNameIndexed, 1), "") << "there is no second program";

    EXPECT_EQ(text(effect, effGetEffectName), "MurmexDelay");
    EXPECT_EQ(text(effect, effGetProductString), "MurmexDelay");
    EXPECT_EQ(text(effect, effGetVendorString), "ZarnikDale");
    EXPECT_EQ(dispatch(effect, effGetPlugCategory), kPlugCategEffect);
    EXPECT_EQ(dispatch(effect, effGetVstVersion), 2400);

    struct CanDo
    {
        const char* feature;
        VstIntPtr answer;
    };
    // Each feature string is sent through effCanDo and compared with the expected answer, 1 for
    // yes and 0 for no.
    for (const CanDo& c : {CanDo{"receiveVstTimeInfo", 1}, CanDo{"plugAsChannelInsert", 1},
                           CanDo{"bypass", 1}, CanDo{"receiveVstEvents", 1},
                           CanDo{"receiveVstMidiEvent", 1}, CanDo{"sendVstMidiEvent", 0}})
        EXPECT_EQ(dispatch(effect, effCanDo, 0, 0, const_cast<char*>(c.feature)), c.answer)
            << c.feature;
}

TEST_F(Vst2EntryTest, ReportsTheTailForTheHostSampleRate)
{
    // Two instances at different rates.
    AEffect* at44k = openEffect(44100.0f);
    AEffect* at48k = openEffect(48000.0f);
    ASSERT_TRUE(at44k && at48k);
    // The tail is half a second of samples at each instance's rate: 22050 at 44100 Hz, 24000 at
    // 48000 Hz.
    EXPECT_EQ(dispatch(at44k, kGetTailSizeOpcode), 22050);
    EXPECT_EQ(dispatch(at48k, kGetTailSizeOpcode), 24000);

    // Hosts ask before they resume the effect too.
    dispatch(at48k, effMainsChanged, 0, 0);
    // The rate is changed while suspended and the tail is asked before resuming; at 96000 Hz it is
    // 48000.
    dispatch(at48k, effSetSampleRate, 0, 0, nullptr, 96000.0f);
    EXPECT_EQ(dispatch(at48k, kGetTailSizeOpcode), 48000);
}

TEST_F(Vst2EntryTest, ParameterWritesReachTheAudioAndTheTexts)
{
    AEffect* effect = openEffect(48000.0f);
    ASSERT_NE(effect, nullptr);
    // Before any write, the default echo is expected at 1000 ms.
    EXPECT_NEAR(settledEchoMs(effect, 48000.0), 1000.0, 1.0);

    // 0.125 of the 0 to 2000 ms range is 250 ms, which the display, the label and the measured
    // echo all have to show.
    effect->setParameter(effect, 0, 0.125f); // "Delay Left" 0..2000 ms
    EXPECT_FLOAT_EQ(effect->getParameter(effect, 0), 0.125f);
    // rfind at position 0 checks that the display starts with "250".
    EXPECT_EQ(text(effect, effGetParamDisplay, 0).rfind("250", 0), 0u);
    EXPECT_EQ(text(effect, effGetParamLabel, 0), "Msec");
    EXPECT_NEAR(settledEchoMs(effect, 48000.0), 250.0, 1.0);

    // Index 999 is past the parameter count: the display stays empty, and the write is ignored.
    EXPECT_EQ(text(effect, effGetParamDisplay, 999), "");
    effect->setParameter(effect, 999, 0.5f); // ignored, not a crash
}

// Hosts that apply settings by parameter name read the names from eight-byte buffers: every
// name fits them and names one parameter only, and the properties carry the full name.
TEST_F(Vst2EntryTest, AHostMatchingParametersByNameSetsEachOneWhereItBelongs)
{
    AEffect* effect = openEffect();
    ASSERT_NE(effect, nullptr);
    std::map<std::string, int> indexByName;
    for (int index = 0; index < effect->numParams; ++index)
    {
        // A 32-byte buffer of 'x': the byte at kVstMaxParamStrLen must stay 'x', so the effect
        // writes within the first eight bytes, terminator included.
        std::vector<char> name(32, 'x');
        dispatch(effect, effGetParamName, index, 0, name.data());
        EXPECT_EQ(name[kVstMaxParamStrLen], 'x') << "nothing past the eight bytes";
        const std::string shown(name.data(), strnlen(name.data(), kVstMaxParamStrLen));
        EXPECT_FALSE(shown.empty()) << index;
        // emplace reports false for a name that is already taken, so two parameters sharing a
        // shown name fail the test.
        EXPECT_TRUE(indexByName.emplace(shown, index).second)
            << "\"" << shown << "\" names parameters " << indexByName[shown] << " and " << index;
    }

    struct Properties
    {
        float steps[3];
        char label[64];
        int32_t numbers[5];
        char shortLabel[8];
        char rest[48];
    } properties{};
    // 12 + 64 + 20 + 8 + 48 = 152 bytes, the size the properties request fills.
    static_assert(sizeof(Properties) == 152);
    ASSERT_EQ(dispatch(effect, kGetParameterPropertiesOpcode, 20, 0, &properties), 1);
    EXPECT_STREQ(properties.label, "Delay L Synced");
    // The short label must match what effGetParamName shows for parameter 20, while the full label
    // carries the long name.
    EXPECT_EQ(std::string(properties.shortLabel, strnlen(properties.shortLabel, 8)),
              text(effect, effGetParamName, 20));

    // Each parameter in turn, set through its name, moves that parameter alone (choosing a
    // program moves them all).
    for (const auto& [name, index] : indexByName)
    {
        // Per the test's comment, choosing a program moves every parameter, so "Presets" is left
        // out of the check.
        if (name == "Presets")
            continue;
        std::vector<float> before(static_cast<size_t>(effect->numParams));
        for (int other = 0; other < effect->numParams; ++other)
            before[static_cast<size_t>(other)] = effect->getParameter(effect, other);
        // The target is the opposite end of the current value, so each write is a real change;
        // afterwards the old value is restored so the next parameter starts from the same state.
        const float target = before[static_cast<size_t>(index)] < 0.5f ? 1.0f : 0.0f;
        effect->setParameter(effect, indexByName.at(name), target);
        for (int other = 0; other < effect->numParams; ++other)
            if (other != index && effect->getParameter(effect, other) != before[other])
                ADD_FAILURE() << "setting \"" << name << "\" moved parameter " << other;
        effect->setParameter(effect, index, before[static_cast<size_t>(index)]);
    }

    // "Delay Left" by name: the echo follows, whatever its synced sibling holds.
    effect->setParameter(effect, indexByName.at("DlySynL"), 1.0f);
    effect->setParameter(effect, indexByName.at("Dly L"), 0.125f);
    EXPECT_NEAR(settledEchoMs(effect, 44100.0), 250.0, 1.0);
}

TEST_F(Vst2EntryTest, NoteValuesAreShownAndTypedAsNotes)
{
    AEffect* effect = openEffect();
    ASSERT_NE(effect, nullptr);
    effect->setParameter(effect, 20, 10.0f / 29.0f); // "Delay L Synced"
    EXPECT_EQ(text(effect, effGetParamDisplay, 20), "1/8.");
    EXPECT_EQ(text(effect, effGetParamDisplay, 22), "2/1T"); // "Mod Synced Rate" default
    // A typed note value is parsed through effString2Parameter, and the stored value must show
    // again as the same text.
    EXPECT_EQ(dispatch(effect, effString2Parameter, 26, 0, const_cast<char*>("1/4T")), 1);
    EXPECT_FLOAT_EQ(effect->getParameter(effect, 26), 14.0f / 29.0f);
    EXPECT_EQ(text(effect, effGetParamDisplay, 26), "1/4T");
}

TEST_F(Vst2EntryTest, HostBuffersLongerThanTheAnnouncedBlockAreProcessedInParts)
{
    // One instance announces blocks of 64 frames and the other 4096, and both get 1000-frame
    // buffers, so the first has to split each buffer; both outputs must be equal sample for
    // sample.
    AEffect* smallBlocks = openEffect(44100.0f, 64);
    AEffect* largeBlocks = openEffect(44100.0f, 4096);
    ASSERT_TRUE(smallBlocks && largeBlocks);
    const Stereo input = quietNoise(44100, 0.5f);
    const Stereo fromSmall = render(smallBlocks, input, 1000);
    const Stereo fromLarge = render(largeBlocks, input, 1000);
    EXPECT_EQ(fromSmall, fromLarge);
    EXPECT_NE(fromSmall, input) << "the effect did process";
}

TEST_F(Vst2EntryTest, ChunksCarryTheStateRecordBetweenInstances)
{
    AEffect* source = openEffect();
    AEffect* target = openEffect();
    ASSERT_TRUE(source && target);
    void* defaultsData = nullptr;
    const VstIntPtr defaultsSize = dispatch(source, effGetChunk, 0, 0, &defaultsData);
    // The chunk is 168 bytes whatever its contents; copies are made because the effect owns the
    // returned pointer.
    ASSERT_EQ(defaultsSize, 168);
    const std::vector<char> defaults(static_cast<char*>(defaultsData),
                                     static_cast<char*>(defaultsData) + defaultsSize);

    source->setParameter(source, 0, 0.125f);
    // A block is rendered between the parameter write and the read, so the chunk is read after
    // processing.
    render(source, quietNoise(1024));
    void* editedData = nullptr;
    const VstIntPtr editedSize = dispatch(source, effGetChunk, 0, 0, &editedData);
    ASSERT_EQ(editedSize, 168);
    std::vector<char> edited(static_cast<char*>(editedData),
                             static_cast<char*>(editedData) + editedSize);
    EXPECT_NE(edited, defaults);

    EXPECT_EQ(dispatch(target, effSetChunk, 0, editedSize, edited.data()), 1);
    EXPECT_FLOAT_EQ(target->getParameter(target, 0), 0.125f);
    void* targetData = nullptr;
    ASSERT_EQ(dispatch(target, effGetChunk, 0, 0, &targetData), 168);
    // After loading the chunk, the target's own chunk must be byte for byte the one it was given.
    EXPECT_EQ(std::memcmp(targetData, edited.data(), 168), 0);

    EXPECT_EQ(dispatch(target, effSetChunk, 0, 0, nullptr), 0) << "an empty chunk is refused";
}

// An editor-only instance is resumed but never processes, a stopped engine not even resumed:
// what the host sets is in the chunk all the same, also after the host set every parameter
// again, the program among them, as hosts do when they store their settings.
TEST_F(Vst2EntryTest, ChunksHoldWhatWasSetWithoutAnyAudioBlock)
{
    AEffect* resumed = openEffect();
    // Created and opened only, never given a rate or resumed; it is added to `opened` so TearDown
    // closes it.
    AEffect* stopped = vstMain(&hostCallback);
    ASSERT_TRUE(resumed && stopped);
    opened.push_back(stopped);
    dispatch(stopped, effOpen);
    for (AEffect* effect : {resumed, stopped})
    {
        effect->setParameter(effect, 0, 0.125f); // "Delay Left" 250 ms
        effect->setParameter(effect, 17, 0.5f);  // "Ducking" 50 %
        // Choosing program 0 and then writing every parameter back with its own value, as the
        // test's comment says hosts do, must leave 250 ms and 50 % in the chunk.
        EXPECT_EQ(dispatch(effect, effSetProgram, 0, 0), 1);
        for (int index = 0; index < effect->numParams; ++index)
            effect->setParameter(effect, index, effect->getParameter(effect, index));
        void* data = nullptr;
        const VstIntPtr size = dispatch(effect, effGetChunk, 0, 0, &data);
        ASSERT_EQ(size, 168);
        std::vector<char> chunk(static_cast<char*>(data), static_cast<char*>(data) + size);

        // A fresh, resumed instance reads the chunk back, and it too is closed in TearDown.
        AEffect* reader = openEffect();
        ASSERT_NE(reader, nullptr);
        ASSERT_EQ(dispatch(reader, effSetChunk, 0, size, chunk.data()), 1);
        EXPECT_FLOAT_EQ(reader->getParameter(reader, 0), 0.125f);
        EXPECT_FLOAT_EQ(reader->getParameter(reader, 17), 0.5f);
    }
}

// The effect takes MIDI like its VST3 side: notes, controllers, pressure and pitch bend, also
// placed past the end of the block. The delay itself makes nothing of them.
TEST_F(Vst2EntryTest, MidiEventsAreTakenWithoutDisturbingTheAudio)
{
    AEffect* withMidi = openEffect(44100.0f, 256);
    AEffect* without = openEffect(44100.0f, 256);
    ASSERT_TRUE(withMidi && without);
    // MIDI status bytes for note on, control change, pitch bend, channel pressure, polyphonic key
    // pressure and note off.
    const unsigned char messages[][3] = {{0x90, 60, 100}, {0xB0, 1, 64},  {0xE0, 0, 80},
                                         {0xD0, 30, 0},   {0xA0, 60, 10}, {0x80, 60, 0}};
    std::vector<VstMidiEvent> midi(std::size(messages));
    for (size_t i = 0; i < midi.size(); ++i)
    {
        midi[i] = VstMidiEvent{};
        midi[i].type = kVstMidiType;
        midi[i].byteSize = sizeof(VstMidiEvent);
        // Offsets 0, 300 up to 1500, while the announced block is 256 frames, so most events lie
        // past the end of a block.
        midi[i].deltaFrames = static_cast<int>(i * 300); // the last ones beyond the block
        std::memcpy(midi[i].midiData, messages[i], 3);
    }
    // The list ends in its pointers, as many as it holds.
    std::vector<std::max_align_t> storage(
        (sizeof(VstEvents) + midi.size() * sizeof(VstEvent*)) / sizeof(std::max_align_t) + 1);
    // VstEvents ends in its array of pointers; the storage, counted in max_align_t units plus one,
    // holds the header and one pointer per event and is aligned for them.
    auto* events = reinterpret_cast<VstEvents*>(storage.data());
    events->numEvents = static_cast<int>(midi.size());
    for (size_t i = 0; i < midi.size(); ++i)
        events->events[i] = reinterpret_cast<VstEvent*>(&midi[i]);

    const Stereo input = quietNoise(1024, 0.5f);
    EXPECT_EQ(dispatch(withMidi, effProcessEvents, 0, 0, events), 1);
    // The same 1024 frames through an instance with and without the events must give identical
    // output.
    EXPECT_EQ(render(withMidi, input, 1024), render(without, input, 1024));
}

TEST_F(Vst2EntryTest, SyncedEchoFollowsTheHostTempo)
{
    const double rate = 44100.0;
    double echoMs[2] = {};
    const double temposBpm[2] = {120.0, 60.0};
    for (int i = 0; i < 2; ++i)
    {
        // The host reports a valid tempo, a 4/4 signature and a playing transport, and each
        // instance is opened after the time is set.
        host.tempoKnown = true;
        host.time = VstTimeInfo{};
        host.time.sampleRate = rate;
        host.time.tempo = temposBpm[i];
        host.time.timeSigNumerator = 4;
        host.time.timeSigDenominator = 4;
        host.time.flags = kVstTempoValid | kVstTimeSigValid | kVstTransportPlaying;
        AEffect* effect = openEffect(static_cast<float>(rate));
        ASSERT_NE(effect, nullptr);
        effect->setParameter(effect, 19, 1.0f); // "Sync Left"
        echoMs[i] = settledEchoMs(effect, rate);
    }
    EXPECT_GT(host.timeRequests, 0);
    // The 120 BPM echo must be a real echo above 20 ms; at 60 BPM it must be twice as long, within
    // 2 ms.
    EXPECT_GT(echoMs[0], 20.0);
    EXPECT_NEAR(echoMs[1], 2.0 * echoMs[0], 2.0) << "half the tempo, twice the echo time";
}

TEST_F(Vst2EntryTest, DoublePrecisionHostsGetTheFloatPathsSamplesUnrounded)
{
    AEffect* floats = openEffect(48000.0f, 256);
    AEffect* doubles = openEffect(48000.0f, 256);
    ASSERT_TRUE(floats && doubles);
    EXPECT_NE(doubles->flags & effFlagsCanDoubleReplacing, 0);
    ASSERT_NE(doubles->processDoubleReplacing, nullptr);
    // The precision request is refused while resumed, taken after effMainsChanged 0, and the
    // instance is resumed again afterwards.
    EXPECT_EQ(dispatch(doubles, effSetProcessPrecision, 0, kVstProcessPrecision64), 0)
        << "the precision changes only while suspended";
    dispatch(doubles, effMainsChanged, 0, 0);
    EXPECT_EQ(dispatch(doubles, effSetProcessPrecision, 0, kVstProcessPrecision64), 1);
    dispatch(doubles, effMainsChanged, 0, 1);
    for (AEffect* effect : {floats, doubles})
    {
        // 0.02 of 2000 ms is 40 ms.
        effect->setParameter(effect, 0, 0.02f); // "Delay Left" 40 ms
        effect->setParameter(effect, 8, 0.5f);  // "Diffusion"
    }

    const Stereo input = quietNoise(24000, 0.5f);
    const Stereo viaFloats = render(floats, input, 1000);
    std::vector<std::vector<double>> in(2), out(2, std::vector<double>(input[0].size()));
    for (size_t channel = 0; channel < 2; ++channel)
        in[channel].assign(input[channel].begin(), input[channel].end());
    // 24000 frames in 24 blocks of 1000, the same blocks the float instance got.
    for (size_t offset = 0; offset < in[0].size(); offset += 1000)
    {
        double* inParts[2] = {in[0].data() + offset, in[1].data() + offset};
        double* outParts[2] = {out[0].data() + offset, out[1].data() + offset};
        doubles->processDoubleReplacing(doubles, inParts, outParts, 1000);
    }
    size_t differing = 0;
    for (size_t channel = 0; channel < 2; ++channel)
        for (size_t i = 0; i < out[channel].size(); ++i)
            differing += static_cast<float>(out[channel][i]) != viaFloats[channel][i];
    EXPECT_EQ(differing, 0u);
    EXPECT_NE(viaFloats, input) << "the effect did process";
}

TEST_F(Vst2EntryTest, BypassAndSuspendedProcessing)
{
    AEffect* effect = openEffect();
    ASSERT_NE(effect, nullptr);
    // Per the test's comment, the bypass fades over some 10 ms, so only frames from 1024 on, about
    // 23 ms at 44100 Hz, must equal the input exactly.
    EXPECT_EQ(dispatch(effect, kSetBypassOpcode, 0, 1), 1);
    const Stereo input = quietNoise(2048, 0.5f);
    const Stereo bypassed = render(effect, input);
    for (size_t channel = 0; channel < 2; ++channel) // once the fade of some 10 ms is over
        EXPECT_TRUE(std::equal(bypassed[channel].begin() + 1024, bypassed[channel].end(),
                               input[channel].begin() + 1024));

    dispatch(effect, effMainsChanged, 0, 0);
    // After effMainsChanged 0, processReplacing must write silence, not the input.
    const Stereo suspended = render(effect, input);
    EXPECT_EQ(suspended, Stereo(2, std::vector<float>(input[0].size(), 0.0f)))
        << "a suspended effect outputs silence";
}

} // namespace
