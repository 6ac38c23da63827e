// SPDX-License-Identifier: GPL-3.0-or-later
// The built Windows DLL loaded the way a Windows VST3 host loads it: LoadLibraryW, the four
// exports, InitDll, the factory, one effect instance set up and fed blocks, its state saved
// and restored, ExitDll. The expected audio comes from the plug-in object linked into this
// program and driven directly with the same settings.
#include "tests/bundle/Vst3Instance.h"
#include "tests/windows/LoadedDll.h"

#include "core/ControlRecord.h"
#include "core/DelayControlIds.h"
#include "core/HostStateRecord.h"
#include "core/StereoDelayPlugIn.h"

#include "pluginterfaces/base/ipluginbase.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
using namespace Steinberg;

using ModuleFunction = bool (*)();
using FactoryFunction = IPluginFactory*(PLUGIN_API*)();

constexpr double kSampleRateHz = 44100.0;
constexpr int32 kBlockSamples = 256;
constexpr size_t kSignalSamples = 44100;
constexpr size_t kStateRecordBytes = 168;
// The Linux fixture was written before the record kept the preset name.
constexpr size_t kLinuxFixtureBytes = 166;

struct PlainSetting
{
    uint32_t controlId;
    float plainValue;
};

// Echo times, feedback and the feedback-path colour, so that the output depends on most of
// the engine.
constexpr PlainSetting kSettings[] = {
    {kDelayLeftId, 90.0f},     {kDelayRightId, 145.0f}, {kFeedbackLeftId, 55.0f},
    {kFeedbackRightId, 40.0f}, {kDryWetId, 50.0f},      {kHighCutId, 6000.0f},
    {kLowCutId, 150.0f},       {kOverdriveId, 20.0f},   {kDiffusionId, 30.0f},
};

class WindowsModuleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dll.isLoaded()) << "cannot load the plug-in (error " << GetLastError() << ")";
        initDll = dll.entry<ModuleFunction>("InitDll");
        exitDll = dll.entry<ModuleFunction>("ExitDll");
        getFactory = dll.entry<FactoryFunction>("GetPluginFactory");
        ASSERT_NE(initDll, nullptr);
        ASSERT_NE(exitDll, nullptr);
        ASSERT_NE(getFactory, nullptr);
        ASSERT_TRUE(initDll());
        factory = getFactory();
        ASSERT_NE(factory, nullptr);
        PClassInfo info{};
        ASSERT_EQ(factory->getClassInfo(0, &info), kResultOk);
        std::memcpy(classId, info.cid, sizeof(TUID));
    }

    void TearDown() override
    {
        if (factory)
            factory->release();
        if (exitDll)
        {
            EXPECT_TRUE(exitDll());
        }
    }

    LoadedDll dll{LoadedDll::builtPluginPath()};
    ModuleFunction initDll = nullptr;
    ModuleFunction exitDll = nullptr;
    FactoryFunction getFactory = nullptr;
    IPluginFactory* factory = nullptr;
    TUID classId{};
};

// The plug-in object configured like kSettings, values in control-list order.
std::vector<double> configuredPlainValues(StereoDelayPlugIn& plugIn)
{
    for (const PlainSetting& setting : kSettings)
    {
        const ControlRecord* control =
            plugIn.findControlById(static_cast<int32_t>(setting.controlId));
        EXPECT_NE(control, nullptr) << "control id " << setting.controlId;
        if (control)
            plugIn.setControlValue(static_cast<uint32_t>(control->uiIndex), setting.plainValue);
    }
    std::vector<double> values(plugIn.controlCount);
    for (uint32_t position = 0; position < plugIn.controlCount; ++position)
        values[position] = plugIn.getControlValue(position);
    return values;
}

std::vector<uint32_t> controlDataTypes(const StereoDelayPlugIn& plugIn)
{
    std::vector<uint32_t> types(plugIn.controlCount, kControlDataNone);
    for (uint32_t position = 0; position < plugIn.controlCount; ++position)
        if (plugIn.controlArray[position])
            types[position] = plugIn.controlArray[position]->dataType;
    return types;
}

// A click, then a short decaying tone burst in the right channel only.
Vst3Instance::StereoSignal testSignal()
{
    Vst3Instance::StereoSignal signal{std::vector<float>(kSignalSamples, 0.0f),
                                      std::vector<float>(kSignalSamples, 0.0f)};
    signal[0][0] = 0.8f;
    for (size_t i = 0; i < 2000; ++i)
        signal[1][1000 + i] = static_cast<float>(0.5 * std::sin(0.05 * static_cast<double>(i)) *
                                                 std::exp(-0.002 * static_cast<double>(i)));
    return signal;
}

// The plug-in object in this program, prepared, written with every value of the record and
// run over the signal in the same blocks as the host path.
Vst3Instance::StereoSignal renderDirectly(const std::vector<double>& plainValues,
                                          Vst3Instance::StereoSignal signal)
{
    StereoDelayPlugIn plugIn;
    plugIn.initialize();
    plugIn.sampleRate = static_cast<int32_t>(kSampleRateHz);
    plugIn.prepareToProcess();
    for (uint32_t position = 0; position < plugIn.controlCount; ++position)
        plugIn.setControlValue(position, static_cast<float>(plainValues[position]));
    Vst3Instance::StereoSignal output{std::vector<float>(kSignalSamples),
                                      std::vector<float>(kSignalSamples)};
    for (size_t start = 0; start < kSignalSamples; start += kBlockSamples)
    {
        const auto frames =
            static_cast<uint32_t>(std::min<size_t>(kBlockSamples, kSignalSamples - start));
        float* inputs[2] = {signal[0].data() + start, signal[1].data() + start};
        float* outputs[2] = {output[0].data() + start, output[1].data() + start};
        plugIn.applyPendingControlChanges();
        plugIn.processBuffers(inputs, outputs, 2, frames);
    }
    return output;
}

float loudestAfter(const std::vector<float>& signal, size_t from)
{
    float loudest = 0.0f;
    for (size_t i = from; i < signal.size(); ++i)
        loudest = std::max(loudest, std::fabs(signal[i]));
    return loudest;
}

TEST_F(WindowsModuleTest, ExportsTheEntryPointsAndDescribesTheOneClass)
{
    EXPECT_NE(dll.entry<void*>("VSTPluginMain"), nullptr);
    EXPECT_EQ(dll.entry<void*>("DllMain"), nullptr) << "only the four entry points are exported";

    IPluginFactory* again = getFactory();
    EXPECT_EQ(again, factory);
    again->release();

    PFactoryInfo factoryInfo{};
    ASSERT_EQ(factory->getFactoryInfo(&factoryInfo), kResultOk);
    EXPECT_STREQ(factoryInfo.vendor, "ZarnikDale");
    EXPECT_EQ(factoryInfo.flags, PFactoryInfo::kUnicode);
    ASSERT_EQ(factory->countClasses(), 1);

    IPluginFactory2* factory2 = nullptr;
    ASSERT_EQ(factory->queryInterface(IPluginFactory2::iid, reinterpret_cast<void**>(&factory2)),
              kResultOk);
    PClassInfo2 info{};
    EXPECT_EQ(factory2->getClassInfo2(0, &info), kResultOk);
    factory2->release();
    EXPECT_STREQ(info.name, "MurmexDelay");
    EXPECT_STREQ(info.category, "Audio Module Class");
    EXPECT_STREQ(info.subCategories, "Fx|Delay");
    EXPECT_STREQ(info.version, "1.1.0.0");
}

TEST_F(WindowsModuleTest, RendersSampleForSampleLikeThePlugInObjectAndKeepsItsState)
{
    StereoDelayPlugIn settings;
    const std::vector<double> plainValues = configuredPlainValues(settings);
    HostStateRecord record;
    record.controlValues = plainValues;
    settings.getJoystick(&record.joystickX, &record.joystickY);
    const std::vector<uint8_t> recordBytes = record.encode(controlDataTypes(settings));
    ASSERT_EQ(recordBytes.size(), kStateRecordBytes);
    const std::vector<char> state(recordBytes.begin(), recordBytes.end());

    const Vst3Instance::StereoSignal input = testSignal();
    const Vst3Instance::StereoSignal expected = renderDirectly(plainValues, input);
    // Echoes well after the input has died away: the comparison is about a real delay.
    ASSERT_GT(loudestAfter(expected[0], 8000), 0.01f);
    ASSERT_GT(loudestAfter(expected[1], 8000), 0.01f);

    Vst3Instance instance(factory, classId);
    ASSERT_TRUE(instance.isValid());
    ASSERT_TRUE(instance.start(kSampleRateHz, kBlockSamples));
    ASSERT_EQ(instance.loadState(state), kResultOk);
    const Vst3Instance::StereoSignal output = instance.render(input, kBlockSamples);
    for (size_t channel = 0; channel < 2; ++channel)
    {
        ASSERT_EQ(output[channel].size(), expected[channel].size());
        for (size_t i = 0; i < expected[channel].size(); ++i)
            ASSERT_EQ(output[channel][i], expected[channel][i])
                << "channel " << channel << ", sample " << i;
    }

    // The record comes back byte for byte, and a second instance restored from it sounds the
    // same.
    const std::vector<char> saved = instance.saveState();
    EXPECT_EQ(saved, state);
    Vst3Instance restored(factory, classId);
    ASSERT_TRUE(restored.isValid());
    ASSERT_TRUE(restored.start(kSampleRateHz, kBlockSamples));
    ASSERT_EQ(restored.loadState(saved), kResultOk);
    EXPECT_EQ(restored.render(input, kBlockSamples), expected);
}

} // namespace

namespace
{
std::vector<char> linuxWrittenState()
{
    std::ifstream file(MURMEX_LINUX_STATE_FIXTURE, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}
} // namespace

// A project saved by the Linux build opens with the same settings in the Windows build: the
// record is little-endian on both, and the values decoded here drive the reference render.
TEST_F(WindowsModuleTest, LoadsAStateSavedByTheLinuxBuild)
{
    const std::vector<char> state = linuxWrittenState();
    ASSERT_EQ(state.size(), kLinuxFixtureBytes);
    StereoDelayPlugIn reference;
    const std::vector<uint8_t> bytes(state.begin(), state.end());
    const DecodedHostState decoded = DecodedHostState::decode(bytes, controlDataTypes(reference));
    ASSERT_TRUE(decoded.complete);
    EXPECT_EQ(decoded.controlValues.at(0), 375.0) << "Delay Left";
    EXPECT_EQ(decoded.controlValues.at(3), 2.0) << "Output Mode PINGPONG";

    Vst3Instance instance(factory, classId);
    ASSERT_TRUE(instance.isValid());
    ASSERT_TRUE(instance.start(kSampleRateHz, kBlockSamples));
    ASSERT_EQ(instance.loadState(state), kResultOk);
    // Saved again as the current record version, with no preset name.
    std::vector<char> resaved = state;
    resaved[0] = 2;
    resaved.insert(resaved.end(), 2, 0);
    EXPECT_EQ(instance.saveState(), resaved);
    const Vst3Instance::StereoSignal input = testSignal();
    EXPECT_EQ(instance.render(input, kBlockSamples), renderDirectly(decoded.controlValues, input));
}
