// SPDX-License-Identifier: GPL-3.0-or-later
// The delay's control list and what writing each control does to the engine.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "core/DelayControlIds.h"
#include "tests/core/DelayTestSupport.h"

namespace
{
using ZarnikCore::DelayEngine;

size_t listEntryCount(const char* list)
{
    return static_cast<size_t>(std::count(list, list + std::strlen(list), ',')) + 1;
}

TEST(DelayControlList, HoldsThe36ControlsWithConsistentRecords)
{
    StereoDelayPlugIn plugIn;
    ASSERT_EQ(plugIn.controlCount, 36u);
    std::set<uint32_t> ids;
    std::set<std::string> names;
    for (uint32_t position = 0; position < plugIn.controlCount; ++position)
    {
        const ControlRecord& control = *plugIn.controlArray[position];
        SCOPED_TRACE(control.name);
        EXPECT_EQ(control.uiIndex, static_cast<int32_t>(position));
        EXPECT_TRUE(ids.insert(control.controlId).second) << "duplicate id";
        EXPECT_TRUE(names.insert(control.name).second) << "duplicate name";
        EXPECT_LT(control.controlId, static_cast<uint32_t>(kAssignableButton1Id));
        EXPECT_LT(control.minValue, control.maxValue);
        EXPECT_EQ(std::string(control.variableName).rfind("m_ctrl", 0), 0u);
        EXPECT_EQ(control.displayPrecision, 2u);
        EXPECT_FALSE(control.smoothingEnabled);
        EXPECT_FALSE(control.logScale);

        const float defaultValue = static_cast<float>(control.presetValues[0]);
        EXPECT_GE(defaultValue, control.minValue);
        EXPECT_LE(defaultValue, control.maxValue);
        EXPECT_EQ(plugIn.getControlValue(position), defaultValue) << "member set to default";

        const bool isSwitch = control.controlType == kControlTypeSwitch;
        EXPECT_EQ(isSwitch, position >= 32) << "the four switches close the list";
        EXPECT_EQ(control.displayFlag, isSwitch ? 0 : 1);
        if (control.dataType == kControlDataEnum)
            EXPECT_EQ(listEntryCount(control.enumList), control.maxValue + 1);
        else
            EXPECT_NE(control.enumList[0], '\0');
    }
}

TEST(DelayControlList, SpotChecksOfPositionsIdsRangesAndTexts)
{
    StereoDelayPlugIn plugIn;
    struct Spot
    {
        uint32_t position;
        uint32_t id;
        const char* name;
        const char* units;
        uint32_t dataType;
        float minValue;
        float maxValue;
        float defaultValue;
        bool voltOctave;
    };
    const Spot spots[] = {
        {0, kDelayLeftId, "Delay Left", "Msec", kControlDataInt, 0, 2000, 1000, false},
        {6, kFeedbackRightId, "FB Right", "%", kControlDataFloat, 0, 120, 25, false},
        {10, kModRateId, "Mod Rate", "Hz", kControlDataDouble, 0.01f, 15, 0.12f, true},
        {13, kModCutoffId, "Mod Cutoff", "Hz", kControlDataInt, 20, 20000, 1000, true},
        {20, kDelayLeftSyncedId, "Delay L Synced", "", kControlDataInt, 0, 29, 4, false},
        {22, kModSyncedRateId, "Mod Synced Rate", "", kControlDataInt, 0, 21, 5, false},
        {24, kDelayRightId, "Delay Right", "mSec", kControlDataInt, 0, 2000, 1000, false},
        {30, kSleepId, "Sleep", "dB", kControlDataInt, -120, -30, -120, false},
        {34, kModPowerId, "Mod Power", "", kControlDataEnum, 0, 1, 0, false},
        {35, kPowerId, "Power", "", kControlDataEnum, 0, 1, 1, false},
    };
    for (const Spot& spot : spots)
    {
        const ControlRecord& control = *plugIn.controlArray[spot.position];
        SCOPED_TRACE(spot.name);
        EXPECT_EQ(control.controlId, spot.id);
        EXPECT_STREQ(control.name, spot.name);
        EXPECT_STREQ(control.units, spot.units);
        EXPECT_EQ(control.dataType, spot.dataType);
        EXPECT_EQ(control.minValue, spot.minValue);
        EXPECT_EQ(control.maxValue, spot.maxValue);
        EXPECT_EQ(control.presetValues[0], static_cast<double>(spot.defaultValue));
        EXPECT_EQ(control.voltOctaveScale, spot.voltOctave);
    }
    EXPECT_STREQ(plugIn.controlArray[3]->enumList, "NORMAL,MIDSIDE,PINGPONG");
    EXPECT_STREQ(plugIn.controlArray[9]->enumList, "LPF,NOTCH,HPF,PHASER,CHORUS,VOLUME");
}

TEST(DelayPlugIn, ConstructionSetsTheConfigurationAndASecondControlSetupAddsNothing)
{
    StereoDelayPlugIn plugIn;
    EXPECT_EQ(plugIn.pluginName, "MurmexDelay");
    EXPECT_TRUE(plugIn.wantsBufferProcessing);
    EXPECT_FALSE(plugIn.isSynth);
    // Without an editor library (as here) there is no editor of its own to offer.
    EXPECT_FALSE(plugIn.hasCustomEditor);
    EXPECT_EQ(plugIn.tailMs, 500.0f);
    EXPECT_EQ(plugIn.latencySamples, 0.0f);
    EXPECT_EQ(plugIn.hostTempo, 60.0);
    EXPECT_EQ(plugIn.editor, nullptr);
    EXPECT_TRUE(plugIn.initControls());
    EXPECT_EQ(plugIn.controlList.size(), 36u);
}

TEST(DelayPlugIn, EditorMessagesAreAnsweredWithNoEditorYet)
{
    StereoDelayPlugIn plugIn;
    for (int32_t code : {0, 1, 2, 3, 5, 6, 7, 12, 13, 99})
    {
        GuiMessage msg;
        msg.code = code;
        EXPECT_EQ(plugIn.guiMessage(&msg), nullptr) << code;
        EXPECT_FALSE(msg.hasCustomView);
    }
    EXPECT_EQ(plugIn.guiMessage(nullptr), nullptr);
}

TEST(DelayPlugIn, AssignableButtonIdsReachControlChangedWithoutAControl)
{
    auto plugIn = makePreparedDelay();
    for (uint32_t id : {kAssignableButton1Id, kAssignableButton2Id, kAssignableButton3Id})
    {
        EXPECT_EQ(plugIn->findControlById(static_cast<int32_t>(id)), nullptr);
        EXPECT_TRUE(plugIn->controlChanged(id));
    }
    EXPECT_TRUE(plugIn->controlChanged(1000));
}

// Each row: a control written to a value, and the engine quantity it must set.
struct ScalarReaction
{
    const char* description;
    uint32_t controlId;
    float value;
    std::function<double(const StereoDelayPlugIn&)> engineValue;
    double expected;
};

TEST(DelayReactions, ScalarControlsSetTheirEngineQuantities)
{
    const ScalarReaction reactions[] = {
        {"reverse", kReverseId, 30, [](auto& p) { return p.engine.right.reverseAmount; }, 0.3},
        {"diffusion", kDiffusionId, 40, [](auto& p) { return p.engine.diffusion.amount; }, 0.4},
        {"ducking", kDuckingId, 40, [](auto& p) { return p.engine.ducking; }, 0.4},
        {"overdrive", kOverdriveId, 50, [](auto& p) { return p.engine.overdrive; }, 35.0},
        {"width", kMsWidthId, 150, [](auto& p) { return p.engine.msWidth; }, 1.5},
        {"gate", kGateId, 4, [](auto& p) { return double(p.engine.gateCycles); }, 4.0},
        {"post mix", kModMixId, 1, [](auto& p) { return double(p.engine.preMix); }, 0.0},
        {"mid-side", kOutputModeId, 1, [](auto& p) { return double(p.engine.outputMode); }, 1.0},
        {"ping-pong", kOutputModeId, 2, [](auto& p) { return double(p.engine.outputMode); }, 2.0},
        {"sleep -60", kSleepId, -60, [](auto& p) { return p.engine.sleepThreshold; }, 1e-3},
        {"sleep -120", kSleepId, -120, [](auto& p) { return p.inputSilenceThreshold; }, 1e-6},
        {"feedback", kFeedbackLeftId, 80, [](auto& p) { return p.engine.right.feedback; }, 0.8},
    };
    for (const ScalarReaction& reaction : reactions)
    {
        SCOPED_TRACE(reaction.description);
        auto plugIn = makePreparedDelay();
        if (reaction.controlId == kSleepId)
            setControl(*plugIn, kSleepId, -90); // so that -120 is a change
        setControl(*plugIn, reaction.controlId, reaction.value);
        EXPECT_NEAR(reaction.engineValue(*plugIn), reaction.expected, 1e-12);
    }
}

TEST(DelayReactions, OutputModeRestoresAFeedbackLoweredByTheRunawayGuard)
{
    auto plugIn = makePreparedDelay();
    setControl(*plugIn, kDelayLeftId, 10);
    setControl(*plugIn, kFeedbackLeftId, 120);
    setControl(*plugIn, kDryWetId, 100);
    StereoBuffers loud{std::vector<float>(44100, 1.0f), std::vector<float>(44100, 1.0f)};
    render(*plugIn, loud);
    ASSERT_LT(plugIn->engine.left.feedback, 1.19) << "the guard should have acted";

    setControl(*plugIn, kOutputModeId, 1);
    EXPECT_DOUBLE_EQ(plugIn->engine.left.feedback, 1.2);
    EXPECT_DOUBLE_EQ(plugIn->engine.right.feedback, 1.2) << "linked feedback";
}

TEST(DelayReactions, LinkedFeedbackIgnoresFeedbackRightUntilUnlinked)
{
    auto plugIn = makePreparedDelay();
    setControl(*plugIn, kFeedbackLeftId, 40);
    setControl(*plugIn, kFeedbackRightId, 80);
    EXPECT_DOUBLE_EQ(plugIn->engine.right.feedback, 0.4);

    setControl(*plugIn, kLinkFeedbackId, 0);
    EXPECT_DOUBLE_EQ(plugIn->engine.left.feedback, 0.4);
    EXPECT_DOUBLE_EQ(plugIn->engine.right.feedback, 0.8);
    setControl(*plugIn, kFeedbackLeftId, 30);
    EXPECT_DOUBLE_EQ(plugIn->engine.right.feedback, 0.8);

    setControl(*plugIn, kLinkFeedbackId, 1);
    EXPECT_DOUBLE_EQ(plugIn->engine.right.feedback, 0.3);
}

TEST(DelayReactions, ModEffectWaitsForModPower)
{
    auto plugIn = makePreparedDelay();
    setControl(*plugIn, kModEffectId, 4); // CHORUS
    EXPECT_EQ(plugIn->engine.modType, DelayEngine::modOff);
    setControl(*plugIn, kModPowerId, 1);
    EXPECT_EQ(plugIn->engine.modType, DelayEngine::modChorus);
    setControl(*plugIn, kModEffectId, 5);
    EXPECT_EQ(plugIn->engine.modType, DelayEngine::modVolume);
    setControl(*plugIn, kModPowerId, 0);
    EXPECT_EQ(plugIn->engine.modType, DelayEngine::modOff);
}

TEST(DelayReactions, FilterQFollowsTheControlOfTheActiveFilterType)
{
    auto plugIn = makePreparedDelay();
    setControl(*plugIn, kModPowerId, 1);
    setControl(*plugIn, kModResonanceId, 5);
    EXPECT_NEAR(plugIn->engine.sweptFilter.q, 4.0, 1e-12) << "LPF, resonance 5";

    setControl(*plugIn, kModNotchId, 500);
    EXPECT_NEAR(plugIn->engine.sweptFilter.q, 4.0, 1e-12) << "the notch width has no say in LPF";

    setControl(*plugIn, kModEffectId, 1); // NOTCH, cutoff 1000
    EXPECT_NEAR(plugIn->engine.sweptFilter.q, 2.0, 1e-12);
    setControl(*plugIn, kModResonanceId, 0);
    EXPECT_NEAR(plugIn->engine.sweptFilter.q, 2.0, 1e-12) << "the resonance has no say in NOTCH";
    setControl(*plugIn, kModCutoffId, 20);
    setControl(*plugIn, kModNotchId, 5000);
    EXPECT_NEAR(plugIn->engine.sweptFilter.q, 0.05, 1e-12);
}

// The diffusion tail of one echo, heard with no dry signal and no further echoes.
std::vector<float> diffusionTail(bool switchDiffusionOffAndOn)
{
    auto plugIn = makePreparedDelay();
    setControl(*plugIn, kDelayLeftId, 20);
    setControl(*plugIn, kFeedbackLeftId, 0);
    setControl(*plugIn, kDryWetId, 100);
    setControl(*plugIn, kDiffusionId, 100);
    plugIn->prepareToProcess();     // the delay starts at 20 ms instead of gliding there
    render(*plugIn, impulse(2205)); // the echo at 882 samples enters the network
    if (switchDiffusionOffAndOn)
    {
        setControl(*plugIn, kDiffusionId, 0);
        setControl(*plugIn, kDiffusionId, 100);
    }
    return render(*plugIn, StereoBuffers{std::vector<float>(4410), std::vector<float>(4410)}).left;
}

TEST(DelayReactions, DiffusionAtZeroClearsTheNetwork)
{
    const std::vector<float> ringing = diffusionTail(false);
    ASSERT_TRUE(
        std::any_of(ringing.begin(), ringing.end(), [](float x) { return std::abs(x) > 1e-4f; }));
    const std::vector<float> cleared = diffusionTail(true);
    EXPECT_TRUE(std::all_of(cleared.begin(), cleared.end(), [](float x) { return x == 0.0f; }));
}

TEST(DelayReactions, AllControlsAreReappliedByPrepare)
{
    auto plugIn = makePreparedDelay();
    setControl(*plugIn, kOverdriveId, 100);
    setControl(*plugIn, kOutputGainId, 6);
    plugIn->engine.overdrive = 0.0;
    plugIn->engine.outputGain = 1.0;
    plugIn->sampleRate = 48000;
    ASSERT_TRUE(plugIn->prepareToProcess());
    EXPECT_DOUBLE_EQ(plugIn->engine.overdrive, 70.0);
    EXPECT_NEAR(plugIn->engine.outputGain, std::pow(10.0, 6.0 / 20.0), 1e-12);
    EXPECT_DOUBLE_EQ(plugIn->engine.sampleRate, 48000.0);
    EXPECT_NEAR(plugIn->engine.left.reverseTriggerLevel, std::pow(10.0, -4.8), 1e-15);
}

TEST(DelayReactions, PrepareRefusesSampleRatesThatCannotBeProcessed)
{
    StereoDelayPlugIn plugIn;
    plugIn.sampleRate = 0;
    EXPECT_FALSE(plugIn.prepareToProcess());
    plugIn.sampleRate = -44100;
    EXPECT_FALSE(plugIn.prepareToProcess());
}

} // namespace
