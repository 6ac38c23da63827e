// SPDX-License-Identifier: GPL-3.0-or-later
// The delay's control list and what writing each control does to the engine.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "core/DelayControlIds.h"
#include "tests/core/DelayTestSupport.h"

namespace
{
using ZarnikCore::DelayEngine;

// `frames` frames of which the first `burstFrames` are noise, the rest silence.
StereoBuffers noiseBurst(size_t frames, size_t burstFrames)
{
    StereoBuffers buffers{std::vector<float>(frames), std::vector<float>(frames)};
    // A fixed seed, so every call returns the same burst. burstEchoes compares outputs bit for
    // bit, so the input must be identical from call to call.
    uint32_t state = 12345;
    const auto next = [&state]
    {
        // A linear congruential step. The multiply and add wrap modulo 2^32 because state is
        // uint32_t.
        state = state * 1664525u + 1013904223u;
        // The top 24 bits divided by 2^24 give a value in [0, 1); subtracting 0.5 moves it to
        // [-0.5, 0.5).
        return static_cast<float>(state >> 8) / 16777216.0f - 0.5f;
    };
    for (size_t i = 0; i < burstFrames; ++i)
    {
        buffers.left[i] = next();
        buffers.right[i] = next();
    }
    return buffers;
}

size_t listEntryCount(const char* list)
{
    // The number of entries is the number of commas plus one. For example,
    // "NORMAL,MIDSIDE,PINGPONG" has 3 entries, and an empty text still counts as 1.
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
        // insert reports false for a value already in the set, so a repeated id or name fails at
        // the second control that uses it.
        EXPECT_TRUE(ids.insert(control.controlId).second) << "duplicate id";
        EXPECT_TRUE(names.insert(control.name).second) << "duplicate name";
        // Ids at or above kAssignableButton1Id belong to the assignable buttons, which have no
        // control record.
        EXPECT_LT(control.controlId, static_cast<uint32_t>(kAssignableButton1Id));
        EXPECT_LT(control.minValue, control.maxValue);
        EXPECT_FALSE(control.logScale);

        const float defaultValue = static_cast<float>(control.presetValues[0]);
        EXPECT_GE(defaultValue, control.minValue);
        EXPECT_LE(defaultValue, control.maxValue);
        // presetValues[0] is the default value. Reading it back through getControlValue shows that
        // the constructor set each bound member to that default.
        EXPECT_EQ(plugIn.getControlValue(position), defaultValue) << "member set to default";

        const bool isSwitch = control.controlType == kControlTypeSwitch;
        EXPECT_EQ(isSwitch, position >= 32) << "the four switches close the list";
        // An enum's range 0..maxValue needs exactly maxValue + 1 list entries; for example, Power
        // with 0..1 needs 2.
        if (control.dataType == kControlDataEnum)
            EXPECT_EQ(listEntryCount(control.enumList), control.maxValue + 1);
        else
            EXPECT_NE(control.enumList[0], '\0');
    }
    // The joystick axes follow the 36 controls, where the host binding publishes them.
    EXPECT_EQ(plugIn.joystickX.uiIndex, 36);
    // The two axes come right after the 36 controls, the same layout the control model test
    // checks.
    EXPECT_EQ(plugIn.joystickY.uiIndex, 37);
}

TEST(DelayControlList, SpotChecksOfPositionsIdsRangesAndTexts)
{
    StereoDelayPlugIn plugIn;
    // One row per checked position: the record's id, texts, data type, range, default and
    // volt-per-octave flag.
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
        // Units are compared exactly, including upper and lower case.
        EXPECT_STREQ(control.units, spot.units);
        EXPECT_EQ(control.dataType, spot.dataType);
        EXPECT_EQ(control.minValue, spot.minValue);
        EXPECT_EQ(control.maxValue, spot.maxValue);
        // The expected default is widened to double, because presetValues holds doubles.
        EXPECT_EQ(control.presetValues[0], static_cast<double>(spot.defaultValue));
        EXPECT_EQ(control.voltOctaveScale, spot.voltOctave);
    }
    EXPECT_STREQ(plugIn.controlArray[3]->enumList, "NORMAL,MIDSIDE,PINGPONG");
    EXPECT_STREQ(plugIn.controlArray[9]->enumList, "LPF,NOTCH,HPF,PHASER,CHORUS,VOLUME");
}

TEST(DelayPlugIn, EditorMessagesAreAnsweredWithNoEditorYet)
{
    StereoDelayPlugIn plugIn;
    // The codes tried include ones a plug-in may know, such as 0..13, and 99, which no plug-in
    // handles. Each one returns null and leaves hasCustomView false.
    for (int32_t code : {0, 1, 2, 3, 5, 6, 7, 12, 13, 99})
    {
        GuiMessage msg;
        msg.code = code;
        EXPECT_EQ(plugIn.guiMessage(&msg), nullptr) << code;
        EXPECT_FALSE(msg.hasCustomView);
    }
    EXPECT_EQ(plugIn.guiMessage(nullptr), nullptr);
}

// The buttons have no control and, in the delay, no reaction; ids outside the table neither.
TEST(DelayPlugIn, AssignableButtonsAndUnknownIdsLeaveTheSoundAsItWas)
{
    auto pressed = makePreparedDelay();
    for (uint32_t id : {kAssignableButton1Id, kAssignableButton2Id, kAssignableButton3Id})
    {
        // The buttons' ids are passed as signed, like every other findControlById lookup.
        EXPECT_EQ(pressed->findControlById(static_cast<int32_t>(id)), nullptr);
        pressed->controlChanged(id);
    }
    // kDelayControlIdLimit and 1000 lie outside the id table. Notifying them must not touch the
    // engine.
    pressed->controlChanged(kDelayControlIdLimit);
    pressed->controlChanged(1000);
    auto untouched = makePreparedDelay();
    const StereoBuffers input = impulse(50000); // the default delay echoes after 44100 frames
    // Only the left channel is compared, over the 50000 frames that include the first default
    // echo.
    EXPECT_EQ(render(*pressed, input).left, render(*untouched, input).left);
}

struct Setting
{
    uint32_t controlId;
    float value;
};

// A short noise burst and its echoes, through a delay with `settings` written after prepare
// (`reactToEach`, as a host changes them) or before it (prepare applies them all at once).
std::vector<float> burstEchoes(const std::vector<Setting>& settings, bool reactToEach)
{
    // A fresh plug-in for each call, so nothing heard in one case carries over into the next.
    auto plugIn = std::make_unique<StereoDelayPlugIn>();
    plugIn->sampleRate = 44100;
    const auto writeAll = [&]
    {
        for (const Setting& setting : settings)
            setControl(*plugIn, setting.controlId, setting.value);
    };
    // Delay times and levels glide from where prepare found them: start both at the same place.
    for (const Setting& setting : {Setting{kDelayLeftId, 30}, Setting{kFeedbackLeftId, 60}})
        setControl(*plugIn, setting.controlId, setting.value);
    if (!reactToEach)
        writeAll();
    // In the non-reacting run, prepare finds every setting already stored. In the reacting run,
    // prepare sees only the two starting values, and each setting then reaches the engine through
    // its change reaction.
    EXPECT_TRUE(plugIn->prepareToProcess());
    if (reactToEach)
        writeAll();
    // 26460 frames is 0.6 s at 44100 Hz, and the noise lasts the first 2205 frames (50 ms). With
    // the 30 ms delay and 60 % feedback set above, several echoes fall inside this window.
    StereoBuffers input = noiseBurst(26460, 2205);
    const StereoBuffers output = render(*plugIn, input);
    // Right follows left in one vector, so a single comparison covers both channels.
    std::vector<float> both = output.left;
    both.insert(both.end(), output.right.begin(), output.right.end());
    return both;
}

// Every control that reacts at once: the sound after its reaction is the sound of a delay
// prepared with that value, and differs from the sound without it. (Power fades instead.)
TEST(DelayReactions, EachReactionSoundsLikeADelayPreparedWithTheValue)
{
    // Each case turns on whatever its last setting needs, such as Mod Power or unlinking, so that
    // this last setting can be heard. The trace shows only the last setting.
    const std::vector<std::vector<Setting>> cases = {
        {{kFeedbackLeftId, 90}},
        {{kLinkFeedbackId, 0}, {kFeedbackRightId, 10}},
        {{kOutputModeId, 1}, {kMsWidthId, 170}},
        {{kOutputModeId, 2}},
        {{kHighCutId, 1500}},
        {{kLowCutId, 700}},
        {{kReverseId, 60}},
        {{kDiffusionId, 50}},
        {{kModPowerId, 1}, {kModEffectId, 0}, {kModResonanceId, 4}, {kModCutoffId, 500}},
        {{kModPowerId, 1}, {kModEffectId, 1}, {kModNotchId, 600}},
        {{kModPowerId, 1}, {kModEffectId, 2}, {kModRateId, 6}, {kLfoWaveId, 2}},
        {{kModPowerId, 1}, {kModEffectId, 3}, {kModIntensityId, 90}, {kModDepthId, 100}},
        {{kModPowerId, 1}, {kModEffectId, 4}, {kModMixId, 1}},
        {{kModPowerId, 1}, {kModEffectId, 5}, {kLfoWaveId, 3}, {kModRateId, 9}},
        {{kModPowerId, 1}, {kLfoSyncId, 1}, {kModSyncedRateId, 20}},
        {{kDuckingId, 70}},
        {{kOverdriveId, 60}},
        {{kGateId, 4}},
        {{kGateId, 2}, {kLinkDelayId, 0}, {kSyncRightId, 1}, {kDelayRightSyncedId, 3}},
        {{kSyncLeftId, 1}, {kDelayLeftSyncedId, 2}},
        {{kLinkDelayId, 0}, {kSyncRightId, 1}, {kDelayRightSyncedId, 6}},
        {{kSleepId, -50}},
    };
    const std::vector<float> unchanged = burstEchoes({}, false);
    for (const std::vector<Setting>& settings : cases)
    {
        SCOPED_TRACE("control id " + std::to_string(settings.back().controlId) + " = " +
                     std::to_string(settings.back().value));
        const std::vector<float> prepared = burstEchoes(settings, false);
        EXPECT_NE(prepared, unchanged) << "the setting is not heard";
        // Bit-exact: a reaction after prepare must put the engine in the same state as a prepare
        // that finds the value already stored.
        EXPECT_EQ(burstEchoes(settings, true), prepared);
    }
}

TEST(DelayReactions, TheLowestSleepSettingIsExactlyTheNeverSleepingThreshold)
{
    auto plugIn = makePreparedDelay();
    // Set to -90 first, so the write of -120 is a real change and the reaction runs.
    setControl(*plugIn, kSleepId, -90);
    setControl(*plugIn, kSleepId, -120);
    EXPECT_EQ(plugIn->inputSilenceThreshold, 1e-6);
}

TEST(DelayReactions, OutputModeRestoresAFeedbackLoweredByTheRunawayGuard)
{
    auto plugIn = makePreparedDelay();
    setControl(*plugIn, kDelayLeftId, 10);
    // Delay 10 ms, feedback 120 % and fully wet, then one second of full-scale input. The echoes
    // grow until the runaway guard lowers the line's feedback.
    setControl(*plugIn, kFeedbackLeftId, 120);
    setControl(*plugIn, kDryWetId, 100);
    StereoBuffers loud{std::vector<float>(44100, 1.0f), std::vector<float>(44100, 1.0f)};
    render(*plugIn, loud);
    ASSERT_LT(plugIn->engine.leftLine().feedback, 1.19) << "the guard should have acted";

    // Writing Output Mode brings the feedback back from the stored 120 % control value, 1.2 on
    // both lines.
    setControl(*plugIn, kOutputModeId, 1);
    EXPECT_DOUBLE_EQ(plugIn->engine.leftLine().feedback, 1.2);
    EXPECT_DOUBLE_EQ(plugIn->engine.rightLine().feedback, 1.2) << "linked feedback";
}

TEST(DelayReactions, LinkedFeedbackIgnoresFeedbackRightUntilUnlinked)
{
    auto plugIn = makePreparedDelay();
    setControl(*plugIn, kFeedbackLeftId, 40);
    setControl(*plugIn, kFeedbackRightId, 80);
    // Feedback is linked by default, so the right line copies FB Left (40 % gives 0.4) and ignores
    // FB Right's 80.
    EXPECT_DOUBLE_EQ(plugIn->engine.rightLine().feedback, 0.4);

    // Unlinking gives the right line its own stored 80 % at once.
    setControl(*plugIn, kLinkFeedbackId, 0);
    EXPECT_DOUBLE_EQ(plugIn->engine.leftLine().feedback, 0.4);
    EXPECT_DOUBLE_EQ(plugIn->engine.rightLine().feedback, 0.8);
    setControl(*plugIn, kFeedbackLeftId, 30);
    EXPECT_DOUBLE_EQ(plugIn->engine.rightLine().feedback, 0.8);

    // Linking again copies FB Left's current 30 % to the right line.
    setControl(*plugIn, kLinkFeedbackId, 1);
    EXPECT_DOUBLE_EQ(plugIn->engine.rightLine().feedback, 0.3);
}

TEST(DelayReactions, ModEffectWaitsForModPower)
{
    auto plugIn = makePreparedDelay();
    // The index follows the enum list LPF, NOTCH, HPF, PHASER, CHORUS, VOLUME, so 4 is chorus and
    // 5 is volume. While Mod Power is off, the effect is stored but not applied.
    setControl(*plugIn, kModEffectId, 4); // CHORUS
    EXPECT_EQ(plugIn->engine.currentModulation(), DelayEngine::Modulation::off);
    setControl(*plugIn, kModPowerId, 1);
    EXPECT_EQ(plugIn->engine.currentModulation(), DelayEngine::Modulation::chorus);
    setControl(*plugIn, kModEffectId, 5);
    EXPECT_EQ(plugIn->engine.currentModulation(), DelayEngine::Modulation::volume);
    setControl(*plugIn, kModPowerId, 0);
    EXPECT_EQ(plugIn->engine.currentModulation(), DelayEngine::Modulation::off);
}

// Each control sets the Q of its own filter type only: a control that has no say leaves the
// sound exactly as it was; the notch Q bottoms out at 0.05.
TEST(DelayReactions, FilterQFollowsTheControlOfTheActiveFilterType)
{
    struct QCase
    {
        const char* description;
        std::vector<Setting> first;
        std::vector<Setting> second;
        bool sameSound;
    };
    // Mod Power is switched on in every case; otherwise no filter is active and both runs would
    // trivially sound the same.
    const Setting power{kModPowerId, 1};
    const QCase cases[] = {
        {"LPF resonance", {power, {kModResonanceId, 0}}, {power, {kModResonanceId, 5}}, false},
        {"notch width in LPF", {power, {kModNotchId, 500}}, {power, {kModNotchId, 5000}}, true},
        {"notch width",
         {power, {kModEffectId, 1}, {kModNotchId, 500}},
         {power, {kModEffectId, 1}, {kModNotchId, 1000}},
         false},
        {"resonance in NOTCH",
         {power, {kModEffectId, 1}, {kModResonanceId, 0}},
         {power, {kModEffectId, 1}, {kModResonanceId, 5}},
         true},
        {"lowest notch Q",
         {power, {kModEffectId, 1}, {kModCutoffId, 20}, {kModNotchId, 4000}},
         {power, {kModEffectId, 1}, {kModCutoffId, 20}, {kModNotchId, 5000}},
         true},
        {"HPF resonance",
         {power, {kModEffectId, 2}, {kModResonanceId, 1}},
         {power, {kModEffectId, 2}, {kModResonanceId, 3}},
         false},
    };
    for (const QCase& qCase : cases)
    {
        SCOPED_TRACE(qCase.description);
        // Both runs use reactions after prepare, so the test checks what each reaction does to the
        // filter that is already running.
        const bool same = burstEchoes(qCase.first, true) == burstEchoes(qCase.second, true);
        EXPECT_EQ(same, qCase.sameSound);
    }
}

// The diffusion tail of one echo, heard with no dry signal and no further echoes.
std::vector<float> diffusionTail(bool switchDiffusionOffAndOn)
{
    auto plugIn = makePreparedDelay();
    // 20 ms at the default 44100 Hz is an echo 882 samples after the impulse. Feedback 0 gives one
    // echo only, and fully wet removes the dry impulse.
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
    // 4410 frames of silence: what comes out is only what is left in the diffusion network.
    return render(*plugIn, StereoBuffers{std::vector<float>(4410), std::vector<float>(4410)}).left;
}

TEST(DelayReactions, DiffusionAtZeroClearsTheNetwork)
{
    const std::vector<float> ringing = diffusionTail(false);
    // Without switching, the tail must be clearly audible; otherwise the cleared case below would
    // pass for the wrong reason.
    ASSERT_TRUE(
        std::any_of(ringing.begin(), ringing.end(), [](float x) { return std::abs(x) > 1e-4f; }));
    const std::vector<float> cleared = diffusionTail(true);
    // Exactly zero, not just quiet: diffusion at 0 empties the network's state instead of letting
    // it decay.
    EXPECT_TRUE(std::all_of(cleared.begin(), cleared.end(), [](float x) { return x == 0.0f; }));
}

// A second prepare, at another rate, sounds like a first one with the same settings.
TEST(DelayReactions, AllControlsAreReappliedByPrepare)
{
    const auto settle = [](StereoDelayPlugIn& plugIn)
    {
        setControl(plugIn, kOverdriveId, 100);
        setControl(plugIn, kOutputGainId, 6);
        setControl(plugIn, kReverseId, 40);
        setControl(plugIn, kDelayLeftId, 25);
    };
    auto again = makePreparedDelay(44100);
    settle(*again);
    // The first run fills delay lines and filters with noise. The second prepare must clear all of
    // it, or the output would differ from the fresh plug-in's.
    render(*again, noiseBurst(4410, 4410));
    again->sampleRate = 48000;
    // A new rate changes the sample counts of all time-based settings, such as the 25 ms delay, so
    // each control must be applied again for the new rate.
    ASSERT_TRUE(again->prepareToProcess());

    auto fresh = std::make_unique<StereoDelayPlugIn>();
    fresh->sampleRate = 48000;
    settle(*fresh);
    ASSERT_TRUE(fresh->prepareToProcess());

    const StereoBuffers input = noiseBurst(24000, 2400);
    const StereoBuffers expected = render(*fresh, input);
    const StereoBuffers actual = render(*again, input);
    // Compared bit for bit on both channels.
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.right, expected.right);
}

TEST(DelayReactions, PrepareRefusesSampleRatesThatCannotBeProcessed)
{
    StereoDelayPlugIn plugIn;
    plugIn.sampleRate = 0;
    EXPECT_FALSE(plugIn.prepareToProcess());
    // A negative rate is refused just like zero.
    plugIn.sampleRate = -44100;
    EXPECT_FALSE(plugIn.prepareToProcess());
}

} // namespace
