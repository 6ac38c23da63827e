// SPDX-License-Identifier: GPL-3.0-or-later
// The VST2 entry point of the built library, driven like a VST2 host drives it.
#include "tests/bundle/LoadedModule.h"

#include <pluginterfaces/fst/fst.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{

using MainFunction = AEffect* (*)(audioMasterCallback);
using ExitFunction = bool (*)();

constexpr int kSetBypassOpcode = 44;
constexpr int kGetTailSizeOpcode = 52;

// What the stub host answers; reset for every test.
struct HostState
{
    VstIntPtr version = 2400;
    bool tempoKnown = false;
    VstTimeInfo time{};
    int timeRequests = 0;
};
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
        vstMain = module.function<MainFunction>("VSTPluginMain");
        moduleExit = module.function<ExitFunction>("ModuleExit");
        ASSERT_TRUE(vstMain && moduleExit);
    }

    void TearDown() override
    {
        for (AEffect* effect : opened)
            EXPECT_EQ(dispatch(effect, effClose), 1);
        EXPECT_FALSE(moduleExit()) << "every effect gave its module entry back when closed";
    }

    AEffect* openEffect(float rate = 44100.0f, VstIntPtr blockSamples = 512)
    {
        AEffect* effect = vstMain(&hostCallback);
        if (!effect)
            return nullptr;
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
        std::vector<char> buffer(capacity, 'x');
        dispatch(effect, opcode, index, 0, buffer.data());
        return std::string(buffer.data(), strnlen(buffer.data(), capacity));
    }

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
        signal[0][0] = signal[1][0] = 1.0f;
        return signal;
    }

    static Stereo quietNoise(size_t frames, float amplitude = 1e-3f)
    {
        Stereo signal(2, std::vector<float>(frames));
        uint32_t state = 0x2468ACEu;
        for (auto& channel : signal)
            for (float& sample : channel)
            {
                state = state * 1664525u + 1013904223u;
                sample = amplitude * (static_cast<float>(state >> 8) / 8388608.0f - 1.0f);
            }
        return signal;
    }

    // Echo time of the left channel after the smoothing of a new setting has settled.
    static double settledEchoMs(AEffect* effect, double rate)
    {
        render(effect, quietNoise(static_cast<size_t>(1.5 * rate)));
        const Stereo out = render(effect, impulse(static_cast<size_t>(2.5 * rate)));
        size_t loudest = static_cast<size_t>(0.01 * rate);
        for (size_t i = loudest; i < out[0].size(); ++i)
            if (std::fabs(out[0][i]) > std::fabs(out[0][loudest]))
                loudest = i;
        return 1000.0 * static_cast<double>(loudest) / rate;
    }

    LoadedModule module;
    MainFunction vstMain = nullptr;
    ExitFunction moduleExit = nullptr;
    std::vector<AEffect*> opened;
};

TEST_F(Vst2EntryTest, RefusesHostsWithoutCallbackOrVersion)
{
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
    EXPECT_EQ(effect->version, 1100);
    EXPECT_NE(effect->flags & effFlagsCanReplacing, 0);
    EXPECT_NE(effect->flags & effFlagsProgramChunks, 0);

    // The editor flag promises a view whose size the host can ask before opening it.
    ERect* editorRect = nullptr;
    const bool sized = dispatch(effect, effEditGetRect, 0, 0, &editorRect) == 1 && editorRect &&
                       editorRect->right > editorRect->left && editorRect->bottom > editorRect->top;
    EXPECT_EQ((effect->flags & effFlagsHasEditor) != 0, sized);
    EXPECT_EQ(dispatch(effect, effEditOpen, 0, 0, nullptr), 0) << "no parent window, no editor";

    EXPECT_EQ(effect->numPrograms, 1);
    EXPECT_EQ(text(effect, effGetProgramName), "Factory Preset");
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
    for (const CanDo& c : {CanDo{"receiveVstTimeInfo", 1}, CanDo{"plugAsChannelInsert", 1},
                           CanDo{"bypass", 1}, CanDo{"sendVstMidiEvent", 0}})
        EXPECT_EQ(dispatch(effect, effCanDo, 0, 0, const_cast<char*>(c.feature)), c.answer)
            << c.feature;
}

TEST_F(Vst2EntryTest, ReportsTheTailForTheHostSampleRate)
{
    AEffect* at44k = openEffect(44100.0f);
    AEffect* at48k = openEffect(48000.0f);
    ASSERT_TRUE(at44k && at48k);
    EXPECT_EQ(dispatch(at44k, kGetTailSizeOpcode), 22050);
    EXPECT_EQ(dispatch(at48k, kGetTailSizeOpcode), 24000);
}

TEST_F(Vst2EntryTest, ParameterWritesReachTheAudioAndTheTexts)
{
    AEffect* effect = openEffect(48000.0f);
    ASSERT_NE(effect, nullptr);
    EXPECT_NEAR(settledEchoMs(effect, 48000.0), 1000.0, 1.0);

    effect->setParameter(effect, 0, 0.125f); // "Delay Left" 0..2000 ms
    EXPECT_FLOAT_EQ(effect->getParameter(effect, 0), 0.125f);
    EXPECT_EQ(text(effect, effGetParamDisplay, 0).rfind("250", 0), 0u);
    EXPECT_EQ(text(effect, effGetParamLabel, 0), "Msec");
    EXPECT_NEAR(settledEchoMs(effect, 48000.0), 250.0, 1.0);

    // Texts respect the short VST2 capacity: nothing is written past it.
    std::vector<char> name(32, 'x');
    dispatch(effect, effGetParamName, 0, 0, name.data());
    const std::string shown(name.data());
    EXPECT_LT(shown.size(), static_cast<size_t>(kVstMaxParamStrLen));
    EXPECT_EQ(std::string("Delay Left").rfind(shown, 0), 0u) << shown;
    EXPECT_EQ(name[kVstMaxParamStrLen], 'x');

    EXPECT_EQ(text(effect, effGetParamDisplay, 999), "");
    effect->setParameter(effect, 999, 0.5f); // ignored, not a crash
}

TEST_F(Vst2EntryTest, NoteValuesAreShownAndTypedAsNotes)
{
    AEffect* effect = openEffect();
    ASSERT_NE(effect, nullptr);
    effect->setParameter(effect, 20, 10.0f / 29.0f); // "Delay L Synced"
    EXPECT_EQ(text(effect, effGetParamDisplay, 20), "1/8.");
    EXPECT_EQ(text(effect, effGetParamDisplay, 22), "2/1T"); // "Mod Synced Rate" default
    EXPECT_EQ(dispatch(effect, effString2Parameter, 26, 0, const_cast<char*>("1/4T")), 1);
    EXPECT_FLOAT_EQ(effect->getParameter(effect, 26), 14.0f / 29.0f);
    EXPECT_EQ(text(effect, effGetParamDisplay, 26), "1/4T");
}

TEST_F(Vst2EntryTest, HostBuffersLongerThanTheAnnouncedBlockAreProcessedInParts)
{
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
    ASSERT_EQ(defaultsSize, 166);
    const std::vector<char> defaults(static_cast<char*>(defaultsData),
                                     static_cast<char*>(defaultsData) + defaultsSize);

    source->setParameter(source, 0, 0.125f);
    render(source, quietNoise(1024));
    void* editedData = nullptr;
    const VstIntPtr editedSize = dispatch(source, effGetChunk, 0, 0, &editedData);
    ASSERT_EQ(editedSize, 166);
    std::vector<char> edited(static_cast<char*>(editedData),
                             static_cast<char*>(editedData) + editedSize);
    EXPECT_NE(edited, defaults);

    EXPECT_EQ(dispatch(target, effSetChunk, 0, editedSize, edited.data()), 1);
    EXPECT_FLOAT_EQ(target->getParameter(target, 0), 0.125f);
    void* targetData = nullptr;
    ASSERT_EQ(dispatch(target, effGetChunk, 0, 0, &targetData), 166);
    EXPECT_EQ(std::memcmp(targetData, edited.data(), 166), 0);

    EXPECT_EQ(dispatch(target, effSetChunk, 0, 0, nullptr), 0) << "an empty chunk is refused";
}

TEST_F(Vst2EntryTest, SyncedEchoFollowsTheHostTempo)
{
    const double rate = 44100.0;
    double echoMs[2] = {};
    const double temposBpm[2] = {120.0, 60.0};
    for (int i = 0; i < 2; ++i)
    {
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
    EXPECT_EQ(dispatch(doubles, effSetProcessPrecision, 0, kVstProcessPrecision64), 0)
        << "the precision changes only while suspended";
    dispatch(doubles, effMainsChanged, 0, 0);
    EXPECT_EQ(dispatch(doubles, effSetProcessPrecision, 0, kVstProcessPrecision64), 1);
    dispatch(doubles, effMainsChanged, 0, 1);
    for (AEffect* effect : {floats, doubles})
    {
        effect->setParameter(effect, 0, 0.02f); // "Delay Left" 40 ms
        effect->setParameter(effect, 8, 0.5f);  // "Diffusion"
    }

    const Stereo input = quietNoise(24000, 0.5f);
    const Stereo viaFloats = render(floats, input, 1000);
    std::vector<std::vector<double>> in(2), out(2, std::vector<double>(input[0].size()));
    for (size_t channel = 0; channel < 2; ++channel)
        in[channel].assign(input[channel].begin(), input[channel].end());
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
    EXPECT_EQ(dispatch(effect, kSetBypassOpcode, 0, 1), 1);
    const Stereo input = quietNoise(2048, 0.5f);
    const Stereo bypassed = render(effect, input);
    EXPECT_EQ(bypassed, input);

    dispatch(effect, effMainsChanged, 0, 0);
    const Stereo suspended = render(effect, input);
    EXPECT_EQ(suspended, Stereo(2, std::vector<float>(input[0].size(), 0.0f)))
        << "a suspended effect outputs silence";
}

} // namespace
