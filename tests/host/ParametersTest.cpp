// SPDX-License-Identifier: GPL-3.0-or-later
#include "HostTestSupport.h"

#include "core/DelayControlIds.h"
#include "dsp/NoteTables.h"
#include "host/vst3/FixedParameters.h"
#include "host/vst3/LogParameter.h"
#include "host/vst3/PeakParameter.h"

#include "pluginterfaces/base/ustring.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

using namespace HostTest;

namespace
{

// Reads at most 128 TChars, the size of a String128. The zeroed 256-byte buffer keeps the result
// terminated even when the conversion writes nothing.
std::string ascii(const TChar* text)
{
    char buffer[256] = {};
    UString(const_cast<TChar*>(text), 128).toAscii(buffer, sizeof(buffer));
    return buffer;
}

std::string parameterText(IEditController& controller, ParamID id, ParamValue normalized)
{
    String128 text{};
    if (controller.getParamStringByValue(id, normalized, text) != kResultOk)
        return "<none>";
    return ascii(text);
}

constexpr int32 kAuto = ParameterInfo::kCanAutomate;
constexpr int32 kAutoList = ParameterInfo::kCanAutomate | ParameterInfo::kIsList;

// One row per published parameter. stepCount 0 means a continuous range; a list parameter has one
// step fewer than its entries, so Output Mode's 2 steps give the three texts checked below.
struct ExpectedParameter
{
    ParamID id;
    const char* title;
    const char* units;
    int32 flags;
    int32 stepCount;
};

// What a host sees, in publishing order.
const ExpectedParameter kExpectedParameters[] = {
    {0, "Delay Left", "Msec", kAuto, 0},
    {1, "FB Left", "%", kAuto, 0},
    {2, "Dry / Wet", "%", kAuto, 0},
    {3, "Output Mode", "", kAutoList, 2},
    {4, "High Cut", "Hz", kAuto, 0},
    {5, "Low Cut", "Hz", kAuto, 0},
    {6, "FB Right", "%", kAuto, 0},
    {7, "Reverse", "%", kAuto, 0},
    {8, "Diffusion", "%", kAuto, 0},
    {9, "Mod Effect", "", kAutoList, 5},
    {10, "Mod Rate", "Hz", kAuto, 0},
    {11, "Mod Depth", "%", kAuto, 0},
    {12, "LFO Wave", "", kAutoList, 3},
    {13, "Mod Cutoff", "Hz", kAuto, 0},
    {14, "Mod Intensity", "%", kAuto, 0},
    {15, "Mod Mix", "", kAutoList, 1},
    {16, "Mod Resonance", "", kAuto, 0},
    {17, "Ducking", "%", kAuto, 0},
    {18, "Overdrive", "", kAuto, 0},
    {19, "Sync Left", "", kAutoList, 1},
    {20, "Delay L Synced", "", kAuto, 0},
    {21, "MS Width", "%", kAuto, 0},
    {22, "Mod Synced Rate", "", kAuto, 0},
    {23, "Gate", "", kAuto, 0},
    {24, "Delay Right", "mSec", kAuto, 0},
    {25, "Sync Right", "", kAutoList, 1},
    {26, "Delay R Synced", "Units", kAuto, 0},
    {27, "LFO Sync", "", kAutoList, 1},
    {28, "Mod Notch", "Units", kAuto, 0},
    {29, "Input Gain", "Units", kAuto, 0},
    {30, "Sleep", "dB", kAuto, 0},
    {31, "Output Gain", "", kAuto, 0},
    {32, "Link Delay", "", kAutoList, 1},
    {33, "Link FB", "", kAutoList, 1},
    {34, "Mod Power", "", kAutoList, 1},
    {35, "Power", "", kAutoList, 1},
    {32773, "VectorJoystick X", "", kAuto, 0},
    {32774, "VectorJoystick Y", "", kAuto, 0},
    {32768, "B1", "", kAuto, 0},
    {32769, "B2", "", kAuto, 0},
    {32770, "B3", "", kAuto, 0},
    {2056, "Bypass", "", kAuto | ParameterInfo::kIsBypass, 0},
    {2048, "PitchBend", "", kAuto, 0},
    {2050, "MIDI Vol", "", kAuto, 0},
    {2051, "MIDI Pan", "", kAuto, 0},
    {2049, "MIDI Mod Wheel", "", kAuto, 0},
    {2052, "MIDI Expression", "", kAuto, 0},
    {2054, "MIDI Channel Pressure", "", kAuto, 0},
    {2053, "MIDI Sustain Pedal", "", kAuto, 0},
    {2055, "All Notes Off", "", kAuto, 0},
    {0x70727374, "Factory Presets", "", 0x8008, 0},
};

// Counts only value-changed messages among everything the spy recorded, so other editor messages
// do not affect the totals.
int countValueMessages(const SpyPlugIn& spy)
{
    return static_cast<int>(std::count_if(spy.guiMessages.begin(), spy.guiMessages.end(),
                                          [](const GuiMessage& message)
                                          { return message.code == kGuiMessageValueChanged; }));
}

} // namespace

TEST(Parameters, HostSeesFiftyOneParametersInOrder)
{
    HostedProcessor hosted;
    IEditController& controller = *hosted.processor;
    // 51 = 36 controls + 2 joystick axes + B1 to B3 + Bypass + 8 MIDI parameters + Factory
    // Presets. After 35 the ids are not contiguous, so the row index and the id are compared
    // separately.
    ASSERT_EQ(controller.getParameterCount(), 51);
    for (int32 index = 0; index < 51; ++index)
    {
        const ExpectedParameter& expected = kExpectedParameters[index];
        ParameterInfo info{};
        ASSERT_EQ(controller.getParameterInfo(index, info), kResultOk);
        // Attaches the title to any failure in this iteration, which names the faulty row.
        SCOPED_TRACE(expected.title);
        EXPECT_EQ(info.id, expected.id);
        EXPECT_EQ(ascii(info.title), expected.title);
        EXPECT_EQ(ascii(info.units), expected.units);
        EXPECT_EQ(info.flags, expected.flags);
        EXPECT_EQ(info.stepCount, expected.stepCount);
        EXPECT_EQ(info.unitId, 0);
    }
}

// Hosts with narrow parameter names show the short titles, and some find parameters by name:
// each fits seven characters and names one parameter only.
TEST(Parameters, ShortTitlesAreShortAndUnique)
{
    HostedProcessor hosted;
    IEditController& controller = *hosted.processor;
    // emplace refuses a duplicate key and returns the existing entry, so the failure message can
    // name both parameters that share a short title.
    std::map<std::string, std::string> titleByShortTitle;
    for (int32 index = 0; index < controller.getParameterCount(); ++index)
    {
        ParameterInfo info{};
        ASSERT_EQ(controller.getParameterInfo(index, info), kResultOk);
        const std::string shortTitle = ascii(info.shortTitle);
        EXPECT_FALSE(shortTitle.empty()) << ascii(info.title);
        EXPECT_LE(shortTitle.size(), 7u) << shortTitle;
        const auto [entry, added] = titleByShortTitle.emplace(shortTitle, ascii(info.title));
        EXPECT_TRUE(added) << shortTitle << " names " << entry->second << " and "
                           << ascii(info.title);
    }
}

TEST(Parameters, StartFromTheControlsCurrentValues)
{
    HostedProcessor hosted;
    IEditController& controller = *hosted.processor;
    // Delay Left is linear over 0 to 2000 ms: 1000 / 2000 = 0.5.
    EXPECT_DOUBLE_EQ(controller.getParamNormalized(0), 0.5);      // 1000 of 0..2000 ms
    EXPECT_NEAR(controller.getParamNormalized(10), 0.3398, 5e-5); // Mod Rate 0.12 Hz
    // The expected values fit a logarithmic scale from 20 to 19999 Hz: ln(1000/20) / ln(19999/20)
    // = 3.912 / 6.908 ≈ 0.5663.
    EXPECT_NEAR(controller.getParamNormalized(13), 0.5663, 5e-5); // Mod Cutoff 1000 Hz
    EXPECT_DOUBLE_EQ(controller.getParamNormalized(35), 1.0);     // Power on
    // Joystick X at rest is centred, at normalized 0.5.
    EXPECT_DOUBLE_EQ(controller.getParamNormalized(VST3Binding::kJoystickXId), 0.5);
}

TEST(Parameters, TextsFollowEachParameterClass)
{
    HostedProcessor hosted;
    IEditController& controller = *hosted.processor;
    struct Case
    {
        ParamID id;
        ParamValue normalized;
        const char* text;
    };
    // On the same 20 to 19999 Hz log scale, 0.5 is the geometric mean: sqrt(20 × 19999) ≈ 632.
    // List texts follow their step counts: Output Mode's 0, 0.5 and 1.0 give its three modes, Mod
    // Effect's 1.0 gives its sixth entry, and LFO Wave's 1/3 gives its second.
    const Case cases[] = {
        {13, 1.0, "19999"},   {13, 0.0, "20"},       {13, 0.5, "632"},
        {10, 0.3398, "0.12"}, {35, 0.0, "OFF"},      {35, 1.0, "ON"},
        {3, 0.0, "NORMAL"},   {3, 0.5, "MIDSIDE"},   {3, 1.0, "PINGPONG"},
        {9, 1.0, "VOLUME"},   {12, 1.0 / 3, "SINE"}, {0x70727374, 0.0, "Factory Preset"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parameterText(controller, c.id, c.normalized), c.text)
            << "id " << c.id << " at " << c.normalized;
}

TEST(Parameters, VoltOctaveTextsAreReadAsPlainValues)
{
    HostedProcessor hosted;
    IEditController& controller = *hosted.processor;
    ParamValue normalized = -1.0;
    // Typed text is read as a plain value in hertz and mapped back through the same log scale.
    ASSERT_EQ(controller.getParamValueByString(13, const_cast<TChar*>(STR16("1000")), normalized),
              kResultOk);
    EXPECT_NEAR(normalized, 0.5663, 5e-5);
    normalized = -1.0;
    // Unparseable text is refused, and the output stays untouched, which the -1 sentinel shows.
    EXPECT_NE(controller.getParamValueByString(13, const_cast<TChar*>(STR16("loud")), normalized),
              kResultOk);
    EXPECT_EQ(normalized, -1.0);
    // The inverse mapping brings 0.5663 back to about 1000 Hz.
    EXPECT_NEAR(controller.normalizedParamToPlain(13, 0.5663), 1000.0, 1.0);
}

TEST(Parameters, NoteValuesShowTheLabelOfTheValueThePlugInTakes)
{
    // "Delay L Synced", "Delay R Synced" (30 delay notes) and "Mod Synced Rate" (22 LFO rates)
    // keep their plain ranges, so stored automation means the same index as before.
    struct Case
    {
        ParamID id;
        double maxIndex;
        const std::vector<std::string> labels;
    };
    std::vector<std::string> delayLabels, lfoLabels;
    // Labels are collected in table order, so a control value used as an index picks its label
    // directly.
    for (const auto& note : ZarnikCore::delayNoteTable)
        delayLabels.emplace_back(note.label);
    for (const auto& rate : ZarnikCore::lfoRateTable)
        lfoLabels.emplace_back(rate.label);
    // maxIndex is the last table index: 30 delay notes give 29, 22 LFO rates give 21.
    const Case cases[] = {{20, 29.0, delayLabels}, {26, 29.0, delayLabels}, {22, 21.0, lfoLabels}};

    HostedProcessor hosted;
    // The processor must be active for process() to run the blocks below.
    hosted.processor->setActive(true);
    IEditController& controller = *hosted.processor;
    // At a fast tempo every delay note fits the echo buffer, so none is limited.
    ProcessContext fast{};
    // A one-sample block carries only the tempo. At 390 BPM every note is short enough for the
    // echo buffer, so no index is clamped and each label stays reachable.
    fast.tempo = 390.0;
    StereoBlock tempoBlock(1);
    tempoBlock.data.processContext = &fast;
    ASSERT_EQ(hosted.processor->process(tempoBlock.data), kResultOk);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        ParameterInfo info{};
        ASSERT_EQ(controller.getParameterInfo(static_cast<int32>(c.id), info), kResultOk);
        EXPECT_EQ(info.stepCount, 0);
        // The mapping is linear in the index: plain 10 becomes 10 / 29 ≈ 0.3448 for delay notes
        // and 10 / 21 for LFO rates.
        EXPECT_DOUBLE_EQ(controller.plainParamToNormalized(c.id, 10.0), 10.0 / c.maxIndex);
        // Every 1/400 of the range, halfway points included: the text names the table entry
        // that the audio side selects for the same normalized value.
        for (int step = 0; step <= 400; ++step)
        {
            // 401 values from 0 to 1 in steps of 0.0025. These include values halfway between
            // indices, where rounding on the audio side and the text side could disagree.
            const ParamValue normalized = step / 400.0;
            HostFakes::FakeParameterChanges changes;
            // Each value reaches the plug-in as a parameter change in a one-sample block, so the
            // audio side chooses the index. The id is then passed as the control position to read
            // that index back.
            changes.add(c.id, {normalized});
            StereoBlock block(1);
            block.data.inputParameterChanges = &changes;
            ASSERT_EQ(hosted.processor->process(block.data), kResultOk);
            const auto index = static_cast<size_t>(hosted.plugIn().getControlValue(c.id));
            ASSERT_LT(index, c.labels.size());
            EXPECT_EQ(parameterText(controller, c.id, normalized), c.labels[index])
                << "at " << normalized;
        }
    }
    // 4/29 lies exactly on index 4 of the delay notes, and 5/21 exactly on index 5 of the LFO
    // rates.
    EXPECT_EQ(parameterText(controller, 20, 4.0 / 29.0), "1/32.");
    EXPECT_EQ(parameterText(controller, 22, 5.0 / 21.0), "2/1T");
}

TEST(Parameters, NoteValuesAreTypedAsLabelsOrIndices)
{
    HostedProcessor hosted;
    IEditController& controller = *hosted.processor;
    struct Case
    {
        ParamID id;
        const TChar* text;
        double index; // -1: refused
    };
    // Labels, labels padded with spaces and bare indices such as "10" are accepted. "1/7" is
    // expected to land on index 1, and "fast" to be refused.
    const Case cases[] = {
        {20, STR16("1/8."), 10.0}, {20, STR16(" 1/16 "), 6.0}, {20, STR16("10"), 10.0},
        {26, STR16("4/1T"), 29.0}, {22, STR16("1/4"), 12.0},   {22, STR16("2/1T"), 5.0},
        {20, STR16("1/7"), 1.0},   {20, STR16("fast"), -1.0},
    };
    for (const Case& c : cases)
    {
        ParamValue normalized = -1.0;
        const tresult result =
            controller.getParamValueByString(c.id, const_cast<TChar*>(c.text), normalized);
        SCOPED_TRACE(ascii(c.text));
        if (c.index < 0.0)
        {
            EXPECT_NE(result, kResultOk);
            continue;
        }
        ASSERT_EQ(result, kResultOk);
        // Compares in index units, through the inverse mapping, rather than in normalized values.
        EXPECT_DOUBLE_EQ(controller.normalizedParamToPlain(c.id, normalized), c.index);
    }
}

// A read-only peak meter. 0.001 shows 20·log10(0.001) = -60 dB to three decimals. 0.0001 shows a
// minus sign and the infinity character, then the terminator. Typed text is refused, and the
// default sits at 0.5.
TEST(ParameterClasses, PeakShowsDecibelsDownToMinusInfinity)
{
    VST3Binding::PeakParameter peak(ParameterInfo::kIsReadOnly, 7, STR16("Level"));
    String128 text{};
    peak.toString(0.001, text);
    EXPECT_EQ(ascii(text), "-60.000");
    peak.toString(0.0001, text);
    EXPECT_EQ(text[0], u'-');
    EXPECT_EQ(text[1], u'\u221E');
    EXPECT_EQ(text[2], 0);
    ParamValue value = 0.0;
    EXPECT_FALSE(peak.fromString(STR16("-6.0"), value));
    EXPECT_EQ(peak.getInfo().defaultNormalizedValue, 0.5);
}

// Range 0 to 10 with default 5. Plain 5 sits at normalized 0.0631, normalized 1.0 returns 10 and
// 0.0 returns exactly 0. With precision 1, plain 2.5 survives the round trip as "2.5".
TEST(ParameterClasses, LogParameterUsesTheFortyDecibelCurve)
{
    VST3Binding::LogParameter level(STR16("Level"), 3, STR16("dB"), 0.0, 10.0, 5.0, 0, kAuto, 0);
    level.setPrecision(1);
    EXPECT_NEAR(level.getNormalized(), 0.0631, 1e-4);
    EXPECT_NEAR(level.getInfo().defaultNormalizedValue, 0.0631, 1e-4);
    EXPECT_NEAR(level.toPlain(1.0), 10.0, 1e-6);
    EXPECT_EQ(level.toPlain(0.0), 0.0);
    String128 text{};
    level.toString(level.toNormalized(2.5), text);
    EXPECT_EQ(ascii(text), "2.5");
}

TEST(ProgramList, OffersTheOneFactoryPreset)
{
    HostedProcessor hosted;
    VST3Binding::Processor& processor = *hosted.processor;
    // One list holding one program, so list index 1, program indices -1, 1 and 16, and the unknown
    // list id 1234 are all refused.
    ASSERT_EQ(processor.getProgramListCount(), 1);
    ProgramListInfo info{};
    ASSERT_EQ(processor.getProgramListInfo(0, info), kResultOk);
    EXPECT_EQ(info.id, VST3Binding::kFactoryPresetListId);
    EXPECT_EQ(ascii(info.name), "Presets");
    EXPECT_EQ(info.programCount, 1);
    EXPECT_EQ(processor.getProgramListInfo(1, info), kResultFalse);

    String128 name{};
    ASSERT_EQ(processor.getProgramName(VST3Binding::kFactoryPresetListId, 0, name), kResultOk);
    EXPECT_EQ(ascii(name), "Factory Preset");
    for (const int32 outside : {-1, 1, 16})
        EXPECT_EQ(processor.getProgramName(VST3Binding::kFactoryPresetListId, outside, name),
                  kResultFalse)
            << outside;
    EXPECT_EQ(processor.getProgramName(1234, 0, name), kResultFalse);
    // The program list answers no program attributes, so even "name" is refused through
    // getProgramInfo.
    EXPECT_EQ(processor.getProgramInfo(VST3Binding::kFactoryPresetListId, 0, "name", name),
              kResultFalse);
}

TEST(ProgramList, UnitsAreRootAndPresets)
{
    HostedProcessor hosted;
    VST3Binding::Processor& processor = *hosted.processor;
    ASSERT_EQ(processor.getUnitCount(), 2);
    UnitInfo root{};
    UnitInfo presets{};
    ASSERT_EQ(processor.getUnitInfo(0, root), kResultOk);
    ASSERT_EQ(processor.getUnitInfo(1, presets), kResultOk);
    // The root unit has id 1 and the presets unit has id 0 with parent 1; the presets unit is the
    // one that carries the program list.
    EXPECT_EQ(root.id, 1);
    EXPECT_EQ(root.parentUnitId, 0);
    EXPECT_EQ(ascii(root.name), "RootUnit");
    EXPECT_EQ(root.programListId, kNoProgramListId);
    EXPECT_EQ(presets.id, 0);
    EXPECT_EQ(presets.parentUnitId, 1);
    EXPECT_EQ(ascii(presets.name), "PresetsUnit");
    EXPECT_EQ(presets.programListId, VST3Binding::kFactoryPresetListId);
    EXPECT_EQ(processor.getUnitInfo(2, root), kResultFalse);

    EXPECT_EQ(processor.getSelectedUnit(), 0);
    // selectUnit accepts an id that is not among the units and simply stores it.
    EXPECT_EQ(processor.selectUnit(42), kResultOk);
    EXPECT_EQ(processor.getSelectedUnit(), 42);
}

TEST(MidiMapping, FixedControllersReachTheirParameters)
{
    HostedProcessor hosted;
    IMidiMapping& mapping = *hosted.processor;
    // Controllers 1, 7, 10, 11, 64 and 123, plus aftertouch and pitch bend, map to the fixed MIDI
    // parameter ids. Channels 0 and 9 give the same answer.
    const std::pair<CtrlNumber, ParamID> assignments[] = {
        {1, 2049},  {7, 2050},   {10, 2051},          {11, 2052},
        {64, 2053}, {123, 2055}, {kAfterTouch, 2054}, {kPitchBend, 2048},
    };
    for (const auto& [controller, expectedId] : assignments)
    {
        for (const int16 channel : {0, 9})
        {
            ParamID id = 0;
            EXPECT_EQ(mapping.getMidiControllerAssignment(0, channel, controller, id), kResultOk);
            EXPECT_EQ(id, expectedId) << "controller " << controller;
        }
    }
    ParamID id = 99;
    // An unmapped controller is refused, and the output id is zeroed rather than left at 99.
    EXPECT_EQ(mapping.getMidiControllerAssignment(0, 0, 2, id), kResultFalse);
    EXPECT_EQ(id, 0u);
    // Only event bus 0 is mapped, so bus 1 is refused.
    EXPECT_EQ(mapping.getMidiControllerAssignment(1, 0, 7, id), kResultFalse);
}

TEST(ControllerEdits, EveryValueIsEchoedToTheEditor)
{
    HostedProcessor hosted;
    SpyPlugIn& spy = hosted.spy();
    EXPECT_EQ(hosted.processor->setParamNormalized(2, 0.25), kResultOk);
    // An unknown id is refused but still passed on as a value message; the spy records 2 messages,
    // not 1.
    EXPECT_EQ(hosted.processor->setParamNormalized(9999, 0.75), kResultFalse);
    ASSERT_EQ(spy.guiMessages.size(), 2u);
    EXPECT_EQ(spy.guiMessages[0].code, kGuiMessageValueChanged);
    EXPECT_EQ(spy.guiMessages[0].parameterIndex, 2);
    EXPECT_EQ(spy.guiMessages[0].value, 0.25);
    EXPECT_EQ(spy.guiMessages[1].parameterIndex, 9999);
    EXPECT_EQ(spy.guiMessages[1].value, 0.75);
    // Plain edits never ask the host for a restart.
    EXPECT_TRUE(hosted.host.restartFlags.empty());
}

// An editor-only instance and a stopped engine never process: whatever the host or the editor
// sets is still the plug-in's value at once, and saving keeps it. While processing is active the
// engine's reconfiguration waits for the audio thread's next block.
TEST(ControllerEdits, ValuesSetWithoutAnyAudioBlockAreThePlugInsAndAreSaved)
{
    // Byte offsets in the saved record: Bypass as int16 at 156, joystick X as float at 158. Delay
    // Left is an int32 at 8 and FB Left a float at 12.
    constexpr size_t kBypassOffset = 156;
    constexpr size_t kJoystickXOffset = 158;
    for (const bool active : {false, true})
    {
        SCOPED_TRACE(active ? "active" : "inactive");
        HostedProcessor hosted;
        VST3Binding::Processor& processor = *hosted.processor;
        processor.setActive(active);
        hosted.spy().changedControlIds.clear();
        // Linear over 0 to 2000 ms: 0.125 × 2000 = 250.
        ASSERT_EQ(processor.setParamNormalized(0, 0.125), kResultOk); // "Delay Left" 250 ms
        ASSERT_EQ(processor.setParamNormalized(1, 0.5), kResultOk);   // "FB Left" 60 %
        ASSERT_EQ(processor.setParamNormalized(VST3Binding::kBypassId, 1.0), kResultOk);
        ASSERT_EQ(processor.setParamNormalized(VST3Binding::kJoystickXId, 0.25), kResultOk);

        EXPECT_EQ(hosted.plugIn().getControlValue(0), 250.0f);
        EXPECT_EQ(hosted.plugIn().getControlValue(1), 60.0f);
        const std::vector<uint8_t> saved = saveState(processor);
        EXPECT_EQ(readField<int32_t>(saved, 8), 250);
        EXPECT_EQ(readField<float>(saved, 12), 60.0f);
        EXPECT_EQ(readField<int16_t>(saved, kBypassOffset), 1);
        // The joystick maps normalized 0..1 to -1..1 in the record: 0.25 × 2 - 1 = -0.5.
        EXPECT_EQ(readField<float>(saved, kJoystickXOffset), -0.5f);
        const auto& changed = hosted.spy().changedControlIds;
        // When inactive, controlChanged runs at once, exactly once. When active, it waits for the
        // audio thread, so the count is still 0 here.
        EXPECT_EQ(std::count(changed.begin(), changed.end(), kFeedbackLeftId), active ? 0 : 1);

        if (active)
        {
            StereoBlock block(64);
            // A single 64-sample block runs the deferred reconfiguration, raising the count to 1.
            ASSERT_EQ(processor.process(block.data), kResultOk);
            EXPECT_EQ(std::count(changed.begin(), changed.end(), kFeedbackLeftId), 1)
                << "the audio thread reconfigures at its next block";
        }
    }
}

TEST(ControllerEdits, NotANumberIsRefused)
{
    HostedProcessor hosted;
    // NaN is refused both for the preset selector and for a control; the control keeps its default
    // 0.5 and no message reaches the editor.
    EXPECT_EQ(hosted.processor->setParamNormalized(VST3Binding::kFactoryPresetsId, NAN),
              kResultFalse);
    EXPECT_EQ(hosted.processor->setParamNormalized(2, NAN), kResultFalse);
    EXPECT_DOUBLE_EQ(hosted.processor->getParamNormalized(2), 0.5);
    EXPECT_TRUE(hosted.spy().guiMessages.empty());
}

TEST(FactoryPreset, RecallRestoresEveryControlAndAsksTheHostToReread)
{
    HostedProcessor hosted;
    VST3Binding::Processor& processor = *hosted.processor;
    CPlugIn& plugIn = hosted.plugIn();
    // Both the plug-in's values and the host-side normalized values are moved away from the
    // defaults, so the recall must overwrite both sides.
    plugIn.setControlValue(0, 300.0f);
    plugIn.setControlValue(13, 5000.0f);
    plugIn.setControlValue(35, 0.0f);
    plugIn.setJoystickX(0.5f, true);
    processor.setParamNormalized(0, 0.15);
    processor.setParamNormalized(VST3Binding::kJoystickXId, 0.9);
    hosted.spy().guiMessages.clear();

    ASSERT_EQ(processor.setParamNormalized(VST3Binding::kFactoryPresetsId, 0.0), kResultOk);

    // The number of value-changed messages after the recall is pinned to exactly 38 + 1.
    EXPECT_EQ(countValueMessages(hosted.spy()), 38 + 1);
    // A single restart request, with kParamValuesChanged, tells the host to reread every value
    // after the recall.
    ASSERT_EQ(hosted.host.restartFlags.size(), 1u);
    EXPECT_EQ(hosted.host.restartFlags[0], kParamValuesChanged);

    EXPECT_EQ(plugIn.getControlValue(0), 1000.0f);
    EXPECT_EQ(plugIn.getControlValue(13), 1000.0f);
    EXPECT_EQ(plugIn.getControlValue(35), 1.0f);
    float x = 1.0f;
    plugIn.getJoystick(&x, nullptr);
    // Joystick X returns to its rest position, 0 in plug-in units and 0.5 normalized.
    EXPECT_EQ(x, 0.0f);
    EXPECT_DOUBLE_EQ(processor.getParamNormalized(0), 0.5);
    EXPECT_NEAR(processor.getParamNormalized(13), 0.5663, 5e-5);
    EXPECT_DOUBLE_EQ(processor.getParamNormalized(35), 1.0);
    EXPECT_DOUBLE_EQ(processor.getParamNormalized(VST3Binding::kJoystickXId), 0.5);
}

TEST(Component, AnswersEveryRoleAsOneObject)
{
    HostedProcessor hosted;
    VST3Binding::Processor& processor = *hosted.processor;
    // One object answers as a Processor and as each of its base classes.
    EXPECT_STREQ(processor.isA(), "Processor");
    for (const char* base : {"SingleComponentEffect", "EditController", "ComponentBase", "FObject"})
        EXPECT_TRUE(processor.isTypeOf(base)) << base;

    FUnknown* self = static_cast<IAudioProcessor*>(&processor);
    const FUID* interfaces[] = {&IComponent::iid, &IAudioProcessor::iid, &IEditController::iid,
                                &IMidiMapping::iid, &IUnitInfo::iid};
    for (const FUID* iid : interfaces)
    {
        void* object = nullptr;
        // A successful queryInterface adds a reference, which is released at once so the count
        // stays balanced.
        ASSERT_EQ(self->queryInterface(iid->toTUID(), &object), kResultOk);
        ASSERT_NE(object, nullptr);
        static_cast<FUnknown*>(object)->release();
    }
    FUnknownPtr<IMidiMapping> mapping(self);
    FUnknownPtr<IUnitInfo> unitInfo(self);
    // The interface pointers obtained by query are the same object's own bases, not separate
    // helpers.
    EXPECT_EQ(static_cast<IMidiMapping*>(mapping), static_cast<IMidiMapping*>(&processor));
    EXPECT_EQ(static_cast<IUnitInfo*>(unitInfo), static_cast<IUnitInfo*>(&processor));
}

TEST(Component, ReinitialisingPublishesTheCurrentValuesOfTheSamePlugIn)
{
    HostedProcessor hosted;
    VST3Binding::Processor& processor = *hosted.processor;
    CPlugIn* plugIn = processor.getPlugIn();
    plugIn->setControlValue(0, 500.0f);
    plugIn->setControlValue(35, 0.0f);
    ASSERT_EQ(processor.terminate(), kResultOk);
    // terminate drops every published parameter.
    EXPECT_EQ(processor.getParameterCount(), 0);
    // initialize keeps the same plug-in object and republishes from its current values: 500 / 2000
    // = 0.25, and Power off gives 0.
    ASSERT_EQ(processor.initialize(static_cast<IHostApplication*>(&hosted.host)), kResultOk);
    EXPECT_EQ(processor.getPlugIn(), plugIn);
    EXPECT_EQ(processor.getParameterCount(), 51);
    EXPECT_EQ(processor.getBusCount(kAudio, kInput), 1);
    EXPECT_EQ(processor.getBusCount(kAudio, kOutput), 1);
    EXPECT_EQ(processor.getBusCount(kEvent, kInput), 1);
    EXPECT_DOUBLE_EQ(processor.getParamNormalized(0), 0.25);
    EXPECT_DOUBLE_EQ(processor.getParamNormalized(35), 0.0);
}
