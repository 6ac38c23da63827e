// SPDX-License-Identifier: GPL-3.0-or-later
// Whole MIDI messages into the plug-in object: notes, the controller a control listens to, and
// the raw hooks.
#include "core/MidiDispatch.h"
#include "core/CPlugIn.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// The controller the test control listens to. Controller 8 is used below as one that no control
// listens to.
constexpr uint32_t kVolumeController = 7;

// One float control 0..100 that listens to controller 7, and every MIDI hook recorded.
class MidiPlugIn : public CPlugIn
{
public:
    MidiPlugIn()
    {
        // One float control with id 3 and a top value of 100; its minimum keeps the record's
        // default. It is bound to level, so controller writes land in that field, and
        // finishControlSetup runs after the record is appended.
        ControlRecord record;
        record.controlId = 3;
        record.dataType = kControlDataFloat;
        record.maxValue = 100.0f;
        record.boundFloat = &level;
        record.midiEnabled = true;
        record.midiController = kVolumeController;
        controlList.append(record);
        finishControlSetup();
    }

    // Each hook records one readable line and returns true, so the tests compare strings instead
    // of arguments.
    bool noteOn(uint32_t channel, uint32_t note, uint32_t velocity) override
    {
        calls.push_back("on " + std::to_string(channel) + " " + std::to_string(note) + " " +
                        std::to_string(velocity));
        return true;
    }
    // allNotesOff only picks the prefix; the velocity is not recorded.
    bool noteOff(uint32_t channel, uint32_t note, uint32_t, bool allNotesOff) override
    {
        calls.push_back((allNotesOff ? "all off " : "off ") + std::to_string(channel) + " " +
                        std::to_string(note));
        return true;
    }
    bool modWheelChanged(uint32_t channel, uint32_t value) override
    {
        calls.push_back("wheel " + std::to_string(channel) + " " + std::to_string(value));
        return true;
    }
    bool pitchBendChanged(uint32_t, int32_t value, float) override
    {
        calls.push_back("bend " + std::to_string(value));
        return true;
    }

    float level = 0.0f;
    std::vector<std::string> calls;
};

} // namespace

TEST(MidiDispatch, MessagesReachTheirHooks)
{
    // The low nibble of the status byte is the channel, so 0x92 is a note on for channel 2 and
    // 0xB5 a controller on channel 5. Controller 1 reaches the mod wheel, and controller 123
    // arrives as all notes off with note 0. Pitch bend takes the low 7 bits first: 0x00, 0x40 is
    // 8192, which is reported as 0, and 0x7F, 0x7F is 16383, which is reported as 8191.
    const struct
    {
        uint8_t message[3];
        const char* call;
    } cases[] = {
        {{0x92, 60, 100}, "on 2 60 100"},
        {{0x92, 60, 0}, "off 2 60"}, // a note on without velocity ends the note
        {{0x81, 64, 30}, "off 1 64"},
        {{0xB0, 1, 99}, "wheel 0 99"},
        {{0xB5, 123, 0}, "all off 5 0"},
        {{0xE0, 0x00, 0x40}, "bend 0"}, // the centre
        {{0xE0, 0x7F, 0x7F}, "bend 8191"},
    };
    for (const auto& testCase : cases)
    {
        MidiPlugIn plugIn;
        // Every message in this table must return false, unlike the controller writes below that
        // set a control and return true. A fresh plug-in for each case keeps calls at exactly one
        // entry.
        EXPECT_FALSE(MidiDispatch::dispatchMessage(plugIn, testCase.message));
        ASSERT_EQ(plugIn.calls.size(), 1u) << testCase.call;
        EXPECT_EQ(plugIn.calls.front(), testCase.call);
    }
}

TEST(MidiDispatch, TheControllerAControlListensToSetsItAcrossItsRange)
{
    MidiPlugIn plugIn;
    // The result is the control's position in the list, 0 for the only record, not its id 3.
    // Controller 8 and -1 give no value.
    EXPECT_EQ(MidiDispatch::controlForController(plugIn, kVolumeController), 0u);
    EXPECT_FALSE(MidiDispatch::controlForController(plugIn, 8).has_value());
    EXPECT_FALSE(MidiDispatch::controlForController(plugIn, -1).has_value());

    // Value 127 maps to the top of the range, 100, and 0 maps to the bottom. The channel, 3 here
    // and 0 next, makes no difference, and no hook is called by these writes.
    EXPECT_TRUE(MidiDispatch::dispatchMessage(plugIn, {0xB3, kVolumeController, 127}));
    EXPECT_FLOAT_EQ(plugIn.level, 100.0f);
    EXPECT_TRUE(MidiDispatch::dispatchMessage(plugIn, {0xB0, kVolumeController, 0}));
    EXPECT_FLOAT_EQ(plugIn.level, 0.0f);
    EXPECT_TRUE(plugIn.calls.empty());
    // Any other controller leaves the control alone.
    EXPECT_FALSE(MidiDispatch::dispatchMessage(plugIn, {0xB0, 8, 127}));
    EXPECT_FLOAT_EQ(plugIn.level, 0.0f);
}
