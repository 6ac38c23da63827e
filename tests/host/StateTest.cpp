// SPDX-License-Identifier: GPL-3.0-or-later
#include "HostTestSupport.h"

#include "host/vst3/FixedParameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

using namespace HostTest;

namespace
{

// Byte size of a current-layout record: an 8-byte version, 148 bytes of control values, a 2-byte
// bypass, the joystick fields up to byte 166, and two final bytes that hold an empty preset name.
constexpr size_t kStateSize = 168; // with an empty preset name
// A version-1 record stops at byte 166, just before those two name bytes.
constexpr size_t kVersionOneSize = 166;
constexpr size_t kBypassOffset = 156; // version 8 + control values 148
// Joystick X is the float right after the 2-byte bypass: 156 + 2.
constexpr size_t kJoystickXOffset = 158;

// Control positions used below.
constexpr uint32_t kDelayLeft = 0;
constexpr uint32_t kFeedbackLeft = 1;
constexpr uint32_t kOutputMode = 3;
constexpr uint32_t kModRate = 10;
constexpr uint32_t kModCutoff = 13;
constexpr uint32_t kSleep = 30;

// Checks every control's stored value against its record's minimum and maximum, and names the
// control in any failure message.
void expectControlsWithinRange(const CPlugIn& plugIn)
{
    for (uint32_t position = 0; position < plugIn.controlCount; ++position)
    {
        const ControlRecord& control = *plugIn.controlArray[position];
        const float value = plugIn.getControlValue(position);
        EXPECT_GE(value, control.minValue) << control.name;
        EXPECT_LE(value, control.maxValue) << control.name;
    }
}

// Only the X output is asked for; nullptr is passed for Y.
float joystickX(const CPlugIn& plugIn)
{
    float x = 0.0f;
    plugIn.getJoystick(&x, nullptr);
    return x;
}

// Runs one block of input through the component and tells whether every output is finite.
bool processesFiniteAudio(VST3Binding::Processor& processor)
{
    // 256 frames of filled input. A process result other than kResultOk counts as a failure, the
    // same as any NaN or infinity in either output channel.
    StereoBlock block(256);
    block.fillInput();
    if (processor.process(block.data) != kResultOk)
        return false;
    for (size_t i = 0; i < block.outLeft.size(); ++i)
    {
        if (!std::isfinite(block.outLeft[i]) || !std::isfinite(block.outRight[i]))
            return false;
    }
    return true;
}

} // namespace

TEST(HostState, DefaultSettingsMakeA168ByteRecord)
{
    HostedProcessor hosted;
    const std::vector<uint8_t> bytes = saveState(*hosted.processor);
    ASSERT_EQ(bytes.size(), kStateSize);
    // The first 8 bytes hold the version: 2 is the layout that carries a preset name.
    EXPECT_EQ(readField<uint64_t>(bytes, 0), 2u);
    EXPECT_EQ(readField<int32_t>(bytes, 8), 1000); // "Delay Left" in milliseconds
    EXPECT_EQ(readField<float>(bytes, 12), 25.0f); // "FB Left"
    EXPECT_EQ(readField<int16_t>(bytes, kBypassOffset), 0);
    EXPECT_EQ(readField<float>(bytes, kJoystickXOffset), 0.0f);
}

TEST(HostState, LoadsIntoAnotherInstanceExactly)
{
    HostedProcessor source;
    CPlugIn& original = source.plugIn();
    original.setControlValue(kDelayLeft, 1234.0f);
    original.setControlValue(kFeedbackLeft, 33.3f);
    original.setControlValue(kOutputMode, 2.0f);
    original.setControlValue(kModRate, 3.3f);
    original.setControlValue(kSleep, -60.0f);
    original.setJoystickX(-0.4f, true);
    // Every changed control and the joystick must come back bit for bit in the second instance.
    const std::vector<uint8_t> bytes = saveState(*source.processor);

    HostedProcessor target;
    ASSERT_EQ(loadState(*target.processor, bytes), kResultOk);
    CPlugIn& copy = target.plugIn();
    EXPECT_EQ(copy.getControlValue(kDelayLeft), 1234.0f);
    EXPECT_EQ(copy.getControlValue(kFeedbackLeft), 33.3f);
    EXPECT_EQ(copy.getControlValue(kOutputMode), 2.0f);
    EXPECT_EQ(copy.getControlValue(kModRate), 3.3f);
    EXPECT_EQ(copy.getControlValue(kSleep), -60.0f);
    EXPECT_EQ(joystickX(copy), -0.4f);
    // Saving the copy must reproduce the same bytes, so nothing is rounded or clamped on the way
    // in.
    EXPECT_EQ(saveState(*target.processor), bytes);
}

// A reopened project shows the preset its settings came from; projects saved before the name
// was kept still load, and tell no name.
TEST(HostState, ThePresetNameTravelsWithTheSettings)
{
    HostedProcessor source;
    source.plugIn().setControlValue(kDelayLeft, 321.0f);
    source.plugIn().currentPresetName = "Slapback";
    std::vector<uint8_t> bytes = saveState(*source.processor);
    // "Slapback" has eight characters, and the record grows by exactly 8 bytes over the empty-name
    // size.
    EXPECT_EQ(bytes.size(), kStateSize + 8);

    HostedProcessor target;
    ASSERT_EQ(loadState(*target.processor, bytes), kResultOk);
    EXPECT_EQ(target.plugIn().currentPresetName, "Slapback");
    EXPECT_EQ(saveState(*target.processor), bytes);

    // Turns the record into version 1: it is cut to 166 bytes, which drops the name, and the
    // version's low byte is set to 1.
    bytes.resize(kVersionOneSize);
    bytes[0] = 1;
    // Delay Left is a little-endian int32. Here 321 is 0x141, and replacing its low byte gives
    // 0x12A = 298.
    bytes[8] = 0x2A; // Delay Left 298
    ASSERT_EQ(loadState(*target.processor, bytes), kResultOk);
    EXPECT_EQ(target.plugIn().getControlValue(kDelayLeft), 298.0f);
    // A record without a name clears the name left by the previous load instead of keeping
    // "Slapback".
    EXPECT_EQ(target.plugIn().currentPresetName, "");
    // The controller path accepts the same version-1 bytes.
    EXPECT_EQ(loadComponentState(*target.processor, bytes), kResultOk);
}

TEST(HostState, ControllerLoadsTheSameBytesThroughEachParametersCurve)
{
    HostedProcessor source;
    source.plugIn().setControlValue(kModCutoff, 1000.0f);
    source.plugIn().setControlValue(kOutputMode, 2.0f);
    source.plugIn().setControlValue(kDelayLeft, 500.0f);
    source.plugIn().setJoystickX(-1.0f, true);
    const std::vector<uint8_t> bytes = saveState(*source.processor);

    HostedProcessor target;
    ASSERT_EQ(loadComponentState(*target.processor, bytes), kResultOk);
    VST3Binding::Processor& controller = *target.processor;
    // Cutoff's normalized value follows that control's curve rather than a straight line over its
    // range, hence a tolerance instead of an exact match.
    EXPECT_NEAR(controller.getParamNormalized(kModCutoff), 0.5663, 5e-5);
    EXPECT_DOUBLE_EQ(controller.getParamNormalized(kOutputMode), 1.0);
    // Delay Left maps linearly: 500 ms gives 0.25, which matches the 810 / 2000 check in a later
    // test.
    EXPECT_DOUBLE_EQ(controller.getParamNormalized(kDelayLeft), 0.25);
    // Joystick X at -1, the axis minimum, normalizes to 0.
    EXPECT_DOUBLE_EQ(controller.getParamNormalized(VST3Binding::kJoystickXId), 0.0);
    EXPECT_DOUBLE_EQ(controller.getParamNormalized(VST3Binding::kBypassId), 0.0);
    // The controller side only: the plug-in object and the editor hear nothing of it.
    EXPECT_EQ(target.plugIn().getControlValue(kDelayLeft), 1000.0f);
    EXPECT_TRUE(target.spy().guiMessages.empty());
    EXPECT_TRUE(target.host.restartFlags.empty());
}

TEST(HostState, RecordWithoutBypassLoadsTheControlsAndFails)
{
    HostedProcessor source;
    source.plugIn().setControlValue(kDelayLeft, 777.0f);
    std::vector<uint8_t> bytes = saveState(*source.processor);
    // The first load turns bypass on, so the short record below has something to reset.
    bytes[kBypassOffset] = 1;
    HostedProcessor target;
    ASSERT_EQ(loadState(*target.processor, bytes), kResultOk);
    // The joystick is moved after the first load; the failing load below must leave it there.
    target.plugIn().setJoystickX(0.3f, true);

    // Cut right at the bypass, so the controls are whole while bypass and joystick are missing.
    // 777 is 0x309, and the new low byte gives 0x32A = 810.
    bytes.resize(kBypassOffset);
    bytes[8] = 0x2A; // Delay Left 810
    // Such a record reports failure, yet its controls are applied, bypass reads 0 again and the
    // joystick keeps 0.3.
    EXPECT_EQ(loadState(*target.processor, bytes), kResultFalse);
    EXPECT_EQ(target.plugIn().getControlValue(kDelayLeft), 810.0f);
    EXPECT_EQ(readField<int16_t>(saveState(*target.processor), kBypassOffset), 0);
    EXPECT_EQ(joystickX(target.plugIn()), 0.3f);
    EXPECT_EQ(loadComponentState(*target.processor, bytes), kResultFalse);
    // The controller also takes the controls despite reporting failure: 810 ms over a 2000 ms
    // range.
    EXPECT_DOUBLE_EQ(target.processor->getParamNormalized(kDelayLeft), 810.0 / 2000.0);
}

TEST(HostState, VersionZeroRecordEndsAfterTheBypass)
{
    HostedProcessor source;
    source.plugIn().setControlValue(kDelayLeft, 250.0f);
    std::vector<uint8_t> bytes = saveState(*source.processor);
    // A 158-byte record: the controls and a bypass of 1, with no joystick after them.
    bytes.resize(kBypassOffset);
    appendField<int16_t>(bytes, 1);
    bytes[0] = 0; // version 0

    HostedProcessor target;
    target.plugIn().setJoystickX(0.6f, true);
    // Version 0 carries no joystick, so the 0.6 set earlier stays, while the bypass of 1 is
    // applied.
    EXPECT_EQ(loadState(*target.processor, bytes), kResultOk);
    EXPECT_EQ(target.plugIn().getControlValue(kDelayLeft), 250.0f);
    EXPECT_EQ(readField<int16_t>(saveState(*target.processor), kBypassOffset), 1);
    EXPECT_EQ(joystickX(target.plugIn()), 0.6f);
    EXPECT_EQ(loadComponentState(*target.processor, bytes), kResultOk);
    EXPECT_DOUBLE_EQ(target.processor->getParamNormalized(VST3Binding::kBypassId), 1.0);
}

// Whatever a project file holds, the effect keeps working with every control inside its range.
TEST(HostState, DamagedRecordsLeaveAWorkingEffect)
{
    HostedProcessor reference;
    const std::vector<uint8_t> valid = saveState(*reference.processor);
    // A fixed seed makes the noise the same on every run.
    std::mt19937 random(7);
    // Garbage in every value, and an empty preset name at the end.
    std::vector<uint8_t> noise(kStateSize);
    for (uint8_t& byte : noise)
        byte = static_cast<uint8_t>(random());
    // Zeroing the last two bytes gives an empty name, so only the values are garbage and the
    // length stays valid.
    noise[kStateSize - 2] = noise[kStateSize - 1] = 0;
    // Every field is all ones, the version included, except the name; this record must still load.
    std::vector<uint8_t> allBitsSet(kStateSize, 0xFF);
    allBitsSet[kStateSize - 2] = allBitsSet[kStateSize - 1] = 0;
    // A valid record followed by 4096 - 168 = 3928 bytes of 0x5A. It loads, and the later save is
    // back to 168 bytes.
    std::vector<uint8_t> oversized = valid;
    oversized.resize(4096, 0x5A);

    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        tresult expected;
    };
    // Each case shorter than a full record fails, from 0 bytes up to 166. The three cases of full
    // length or longer load.
    const Case cases[] = {
        {"empty", {}, kResultFalse},
        {"part of the version", {1, 0, 0}, kResultFalse},
        {"version only", {1, 0, 0, 0, 0, 0, 0, 0}, kResultFalse},
        {"cut inside the controls", std::vector<uint8_t>(valid.begin(), valid.begin() + 101),
         kResultFalse},
        {"cut inside the joystick", std::vector<uint8_t>(valid.begin(), valid.end() - 4),
         kResultFalse},
        {"without the preset name", std::vector<uint8_t>(valid.begin(), valid.end() - 2),
         kResultFalse},
        {"a name longer than the record", std::vector<uint8_t>(kStateSize, 0xFF), kResultFalse},
        {"all bits set", allBitsSet, kResultOk},
        {"noise", noise, kResultOk},
        {"oversized", oversized, kResultOk},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh spy instance, made active so the loaded values reach the engine
        // in the next block.
        HostedProcessor hosted(&SpyPlugIn::create);
        hosted.processor->setActive(true);
        EXPECT_EQ(loadState(*hosted.processor, c.bytes), c.expected);
        // The processor and controller paths must give the same verdict for the same bytes.
        EXPECT_EQ(loadComponentState(*hosted.processor, c.bytes), c.expected);
        expectControlsWithinRange(hosted.plugIn());
        const float x = joystickX(hosted.plugIn());
        EXPECT_TRUE(x >= -1.0f && x <= 1.0f);
        // Every parameter the processor lists must report a normalized value from 0 to 1.
        for (int32 index = 0; index < hosted.processor->getParameterCount(); ++index)
        {
            ParameterInfo info{};
            hosted.processor->getParameterInfo(index, info);
            const ParamValue normalized = hosted.processor->getParamNormalized(info.id);
            EXPECT_TRUE(normalized >= 0.0 && normalized <= 1.0) << info.id;
        }
        EXPECT_TRUE(processesFiniteAudio(*hosted.processor));
        // Whatever was loaded, the save is a full current-layout record with an empty name.
        EXPECT_EQ(saveState(*hosted.processor).size(), kStateSize);
    }
}

TEST(HostState, SavingIntoAFullStreamFails)
{
    HostedProcessor hosted;
    // The test expects exactly 100 bytes to reach this stream, fewer than a record needs, and
    // getState must then report failure.
    FullStream stream(100);
    EXPECT_EQ(hosted.processor->getState(&stream), kResultFalse);
    EXPECT_EQ(stream.bytes.size(), 100u);
    // A null stream is refused on both load paths.
    EXPECT_EQ(hosted.processor->setState(nullptr), kResultFalse);
    EXPECT_EQ(hosted.processor->setComponentState(nullptr), kResultFalse);
}

// A loaded switch takes effect at once, without the fade a change while playing gets.
TEST(HostState, BypassOrPowerOffInTheRecordMakesTheNextBlockACopy)
{
    // Power fills the 4 bytes just before the bypass; zeroing them stores 0.0f.
    constexpr size_t kPowerOffset = kBypassOffset - 4; // "Power", the last of the values
    for (const size_t offset : {kBypassOffset, kPowerOffset})
    {
        SCOPED_TRACE(offset);
        HostedProcessor hosted;
        hosted.processor->setActive(true);
        std::vector<uint8_t> bytes = saveState(*hosted.processor);
        if (offset == kBypassOffset)
            bytes[offset] = 1;
        else
            std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), 4, uint8_t{0});
        ASSERT_EQ(loadState(*hosted.processor, bytes), kResultOk);
        // Control 35 reads 0 exactly when the Power bytes were zeroed, so the bypass case leaves
        // Power on.
        ASSERT_EQ(hosted.plugIn().getControlValue(35) == 0.0f, offset == kPowerOffset);

        StereoBlock block(128);
        block.fillInput();
        ASSERT_EQ(hosted.processor->process(block.data), kResultOk);
        // The very first block after loading equals its input sample for sample, with no fade
        // block in between.
        EXPECT_EQ(block.outLeft, block.inLeft);
        EXPECT_EQ(block.outRight, block.inRight);
        EXPECT_EQ(hosted.spy().processBuffersCalls, 1) << "the delay runs on underneath";
    }
}

// While the audio thread may be processing, a loaded value is stored at once (so saving right
// after loading returns it) but the engine is reconfigured by the next block, on its thread.
TEST(HostState, LoadingWhileActiveReconfiguresTheEngineInTheNextBlock)
{
    HostedProcessor hosted;
    std::vector<uint8_t> bytes = saveState(*hosted.processor);
    // Flips the lowest bit of FB Left's top byte: 25.0f is 0x41C80000, and 0x40C80000 is 6.25.
    bytes[12 + 3] ^= 0x01; // "FB Left" changes
    SpyPlugIn& spy = hosted.spy();

    const float movedX = 0.5f;
    std::memcpy(bytes.data() + kJoystickXOffset, &movedX, sizeof(movedX));

    hosted.processor->setActive(true);
    spy.changedControlIds.clear();
    ASSERT_EQ(loadState(*hosted.processor, bytes), kResultOk);
    EXPECT_EQ(saveState(*hosted.processor), bytes);
    // While active, the load stores values at once (the save matches). It reports no control
    // change and leaves the joystick at 0 until a block runs.
    EXPECT_TRUE(spy.changedControlIds.empty());
    EXPECT_EQ(joystickX(spy), 0.0f);
    StereoBlock block(64);
    hosted.processor->process(block.data);
    // Control id 1, FB Left, is among the changes reported during the block.
    EXPECT_NE(std::find(spy.changedControlIds.begin(), spy.changedControlIds.end(), 1u),
              spy.changedControlIds.end());
    EXPECT_EQ(joystickX(spy), movedX);
    EXPECT_EQ(saveState(*hosted.processor), bytes);

    hosted.processor->setActive(false);
    spy.changedControlIds.clear();
    // Flips FB Left back to 25 and loads while inactive; this time the change is reported during
    // the load itself.
    bytes[12 + 3] ^= 0x01;
    ASSERT_EQ(loadState(*hosted.processor, bytes), kResultOk);
    EXPECT_NE(std::find(spy.changedControlIds.begin(), spy.changedControlIds.end(), 1u),
              spy.changedControlIds.end());
}

namespace
{

// A plug-in whose "Delay Left" drags "FB Left" (id 1) along to 60 %.
class LinkingPlugIn : public SpyPlugIn
{
public:
    // Only Delay Left (id 0) links; any other control reports no linked updates. The entry sets id
    // 1 to 60 with the false flag.
    bool linkedControlUpdates(uint32_t controlId, float, ControlUpdateList* list, bool) override
    {
        if (controlId != 0)
            return false;
        list->entries.push_back({1, 60.0f, false});
        return true;
    }
    static CPlugIn* create() { return new LinkingPlugIn; }
};

} // namespace

TEST(HostState, LinkedControlsFollowAControllerLoadAndReachTheHost)
{
    HostedProcessor hosted(&LinkingPlugIn::create);
    const std::vector<uint8_t> bytes = saveState(*hosted.processor);
    // These are the instance's own default bytes, and the controller load still makes the link
    // fire.
    ASSERT_EQ(loadComponentState(*hosted.processor, bytes), kResultOk);

    // FB Left at 60 % normalizes to 0.5.
    EXPECT_DOUBLE_EQ(hosted.processor->getParamNormalized(kFeedbackLeft), 0.5);
    // The linked value reaches the host as one perform edit, and the editor gets exactly one
    // message for that parameter.
    ASSERT_EQ(hosted.host.edits.size(), 1u);
    EXPECT_EQ(hosted.host.edits[0].kind, HostFakes::FakeHost::EditKind::perform);
    EXPECT_EQ(hosted.host.edits[0].id, kFeedbackLeft);
    EXPECT_DOUBLE_EQ(hosted.host.edits[0].value, 0.5);
    ASSERT_EQ(hosted.spy().guiMessages.size(), 1u);
    EXPECT_EQ(hosted.spy().guiMessages[0].parameterIndex, static_cast<int32_t>(kFeedbackLeft));
}
