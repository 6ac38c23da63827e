// SPDX-License-Identifier: GPL-3.0-or-later
#include "HostTestSupport.h"

#include "host/vst3/CVSTParamUpdateQueue.h"
#include "host/vst3/FixedParameters.h"

#include "pluginterfaces/vst/ivstevents.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"
#include "tests/SwitchClick.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace HostTest;

namespace
{

// Drives the VST3 processor through a test host and checks what reaches the plug-in. Each test
// builds a HostedProcessor around a plug-in, optionally sets bus layout, processing setup and
// activation, then hands process() blocks that carry fake parameter queues, events and transport.
// It then checks control values, spy counters, saved state or output samples. Parameter ids double
// as indices into the plug-in's controls, so the same constants feed changes.add and
// getControlValue. Loops that need independent cases build their HostedProcessor inside the loop.
constexpr uint32_t kDelayLeft = 0;
constexpr uint32_t kDryWet = 2;
// Chosen as a control whose normalized value the processor turns into a frequency rather than a
// linear scale.
constexpr uint32_t kModCutoff = 13;

// std::count returns a signed difference type, so the cast gives a size_t that compares directly
// with the unsigned literals used in the EXPECTs.
size_t countOf(const std::vector<uint32_t>& ids, uint32_t id)
{
    return static_cast<size_t>(std::count(ids.begin(), ids.end(), id));
}

} // namespace

// The effect is mono or stereo: a host must not pick surround or discrete layouts for it.
TEST(Buses, AcceptOnlyMatchingMonoOrStereoInputAndOutput)
{
    using namespace SpeakerArr;
    // Every speaker bit set, a layout far wider than stereo that must be refused like the surround
    // case.
    constexpr SpeakerArrangement k32Discrete = 0xFFFFFFFFull;
    struct Case
    {
        std::vector<SpeakerArrangement> inputs, outputs;
        tresult expected;
    };
    const Case cases[] = {
        {{kStereo}, {kStereo}, kResultOk},
        {{kMono}, {kMono}, kResultOk},
        {{kMono}, {kStereo}, kResultFalse},
        {{kStereo}, {kMono}, kResultFalse},
        {{kStereo, kStereo}, {kStereo}, kResultFalse},
        {{}, {kStereo}, kResultFalse},
        {{kStereo}, {}, kResultFalse},
        {{k51}, {k51}, kResultFalse},
        {{k32Discrete}, {k32Discrete}, kResultFalse},
        {{kEmpty}, {kEmpty}, kResultFalse},
    };
    // A new HostedProcessor per case keeps an accepted layout from one case from affecting the
    // next.
    for (const Case& c : cases)
    {
        HostedProcessor hosted;
        // Copies because setBusArrangements takes non-const pointers; the empty cases pass a null
        // data pointer with a count of zero.
        std::vector<SpeakerArrangement> inputs = c.inputs;
        std::vector<SpeakerArrangement> outputs = c.outputs;
        EXPECT_EQ(hosted.processor->setBusArrangements(
                      inputs.data(), static_cast<int32>(inputs.size()), outputs.data(),
                      static_cast<int32>(outputs.size())),
                  c.expected)
            << c.inputs.size() << " in, " << c.outputs.size() << " out";
    }
}

TEST(Buses, MonoBlocksUseOnlyTheFirstChannel)
{
    HostedProcessor hosted;
    SpeakerArrangement mono = SpeakerArr::kMono;
    // Mono must be requested explicitly; the processor otherwise runs stereo.
    ASSERT_EQ(hosted.processor->setBusArrangements(&mono, 1, &mono, 1), kResultOk);
    ASSERT_EQ(hosted.processor->setParamNormalized(VST3Binding::kBypassId, 1.0), kResultOk);
    hosted.processor->setActive(true); // bypassed from the start: nothing to fade
    StereoBlock block(64);
    block.fillInput();
    // The block still owns a right-hand buffer, but with one channel announced the processor must
    // leave it alone.
    block.inBus.numChannels = 1;
    block.outBus.numChannels = 1;
    // Pre-filled with 7 so any write to the unannounced channel shows up as a change.
    block.outRight.assign(block.outRight.size(), 7.0f);
    ASSERT_EQ(hosted.processor->process(block.data), kResultOk);
    // With the bypass on and one channel, the left output is an exact copy of the left input.
    EXPECT_EQ(block.outLeft, block.inLeft);
    EXPECT_EQ(block.outRight, std::vector<float>(block.outRight.size(), 7.0f));
}

// A host that hands over more channels than the stereo pair anyway: the effect reads and writes
// the pair only and silences the outputs beyond it.
TEST(Buses, ChannelsBeyondTheStereoPairAreSilencedAndNeverRead)
{
    HostedProcessor hosted;
    hosted.processor->setActive(true);
    for (const bool bypassed : {false, true})
    {
        StereoBlock block(64);
        block.fillInput();
        // Pre-filled with 7 so the test proves they are zeroed, not merely left as they were.
        std::vector<std::vector<float>> extraOutputs(4, std::vector<float>(64, 7.0f));
        // The four input slots past the pair stay null, so any read of them would crash instead of
        // passing.
        float* inputs[6] = {block.inLeft.data(), block.inRight.data()}; // no buffers past these
        float* outputs[6] = {block.outLeft.data(), block.outRight.data()};
        for (size_t extra = 0; extra < extraOutputs.size(); ++extra)
            outputs[2 + extra] = extraOutputs[extra].data();
        block.inBus.numChannels = 6;
        block.inBus.channelBuffers32 = inputs;
        block.outBus.numChannels = 6;
        block.outBus.channelBuffers32 = outputs;
        HostFakes::FakeParameterChanges changes;
        // Both the running and the bypassed path must silence the extra outputs.
        changes.add(VST3Binding::kBypassId, {bypassed ? 1.0 : 0.0});
        block.data.inputParameterChanges = &changes;
        ASSERT_EQ(hosted.processor->process(block.data), kResultOk);
        for (const std::vector<float>& extra : extraOutputs)
            EXPECT_EQ(extra, std::vector<float>(64, 0.0f));
        // Guards against passing the test by silencing everything, including the pair.
        EXPECT_NE(block.outLeft, std::vector<float>(64, 0.0f)) << "the pair is processed";
    }
}

TEST(Timing, NoLatencyAndHalfASecondOfTail)
{
    HostedProcessor hosted;
    EXPECT_EQ(hosted.processor->getLatencySamples(), 0u);
    // Half a second at the default 44100 Hz rate; the tail follows the rate given later: 24000 at
    // 48 kHz, 48000 at 96 kHz.
    EXPECT_EQ(hosted.processor->getTailSamples(), 22050u);
    ProcessSetup setup{kRealtime, kSample32, 512, 48000.0};
    ASSERT_EQ(hosted.processor->setupProcessing(setup), kResultOk);
    EXPECT_EQ(hosted.processor->getTailSamples(), 24000u);
    // setupProcessing forwards the rate to the plug-in as well as rescaling the tail.
    EXPECT_EQ(hosted.plugIn().sampleRate, 48000);
    ProcessSetup doublePrecision{kRealtime, kSample64, 512, 96000.0};
    // A 64-bit setup is accepted for this plug-in; the refusal case is at the end of the file.
    EXPECT_EQ(hosted.processor->setupProcessing(doublePrecision), kResultOk);
    EXPECT_EQ(hosted.processor->getTailSamples(), 48000u);
}

TEST(ParameterChanges, BypassAndAControlInOneBlockBothApply)
{
    // Both orders are tried so neither queue may mask the other, whichever the host lists first.
    for (const bool bypassFirst : {true, false})
    {
        HostedProcessor hosted;
        hosted.processor->setActive(true);
        HostFakes::FakeParameterChanges changes;
        if (bypassFirst)
            changes.add(VST3Binding::kBypassId, {1.0});
        changes.add(kDelayLeft, {0.25});
        if (!bypassFirst)
            changes.add(VST3Binding::kBypassId, {1.0});
        StereoBlock block(128);
        block.fillInput();
        block.data.inputParameterChanges = &changes;
        ASSERT_EQ(hosted.processor->process(block.data), kResultOk);

        SCOPED_TRACE(bypassFirst);
        // A normalized 0.25 gives 500; with 0.1 giving 200 elsewhere in this file, both fit 2000
        // per unit.
        EXPECT_EQ(hosted.plugIn().getControlValue(kDelayLeft), 500.0f);
        EXPECT_TRUE(hosted.plugIn().hostBypass);
        // Exactly one buffer call even with the bypass on: the engine keeps running so its delay
        // lines stay current.
        EXPECT_EQ(hosted.spy().processBuffersCalls, 1) << "the delay runs on under the bypass";
    }
}

TEST(ParameterChanges, OnlyTheLastPointOfAQueueCounts)
{
    HostedProcessor hosted;
    hosted.processor->setActive(true);
    // Cleared after activation so only ids changed by this block are counted.
    hosted.spy().changedControlIds.clear();
    HostFakes::FakeParameterChanges changes;
    changes.add(kDryWet, {0.1, 0.5, 0.9});
    StereoBlock block(128);
    block.data.inputParameterChanges = &changes;
    ASSERT_EQ(hosted.processor->process(block.data), kResultOk);
    // Only the last point, 0.9, shows as 90; earlier points are neither applied nor reported, so
    // the id appears once.
    EXPECT_EQ(hosted.plugIn().getControlValue(kDryWet), 90.0f);
    EXPECT_EQ(countOf(hosted.spy().changedControlIds, kDryWet), 1u);
    EXPECT_EQ(hosted.spy().processBuffersCalls, 1);
}

TEST(ParameterChanges, VoltOctaveValuesArriveAsPlainFrequencies)
{
    HostedProcessor hosted;
    hosted.processor->setActive(true);
    HostFakes::FakeParameterChanges changes;
    changes.add(kModCutoff, {0.5});
    StereoBlock block(32);
    block.data.inputParameterChanges = &changes;
    ASSERT_EQ(hosted.processor->process(block.data), kResultOk);
    // 0.5 arrives as about 632, a plain frequency; the tolerance of 1 absorbs float rounding in
    // the conversion.
    EXPECT_NEAR(hosted.plugIn().getControlValue(kModCutoff), 632.0f, 1.0f);
}

TEST(ParameterChanges, AnEmptyQueueDropsTheRestOfTheBlocksChanges)
{
    HostedProcessor hosted;
    hosted.processor->setActive(true);
    HostFakes::FakeParameterChanges changes;
    changes.add(kDelayLeft, {0.1});
    // An empty queue for the dry/wet control stops reading; the delay change before it still
    // applies (0.1 gives 200), the bypass after it is lost.
    changes.add(kDryWet, {});
    changes.add(VST3Binding::kBypassId, {1.0});
    StereoBlock block(32);
    block.data.inputParameterChanges = &changes;
    ASSERT_EQ(hosted.processor->process(block.data), kResultOk);
    EXPECT_EQ(hosted.plugIn().getControlValue(kDelayLeft), 200.0f);
    EXPECT_EQ(hosted.spy().processBuffersCalls, 1); // the bypass never arrived
}

TEST(ParameterChanges, FixedMidiParametersBecomeMidiMessages)
{
    HostedProcessor hosted;
    hosted.processor->setActive(true);
    HostFakes::FakeParameterChanges changes;
    changes.add(VST3Binding::kMidiVolumeId, {0.5});
    changes.add(VST3Binding::kMidiPanId, {1.0});
    changes.add(VST3Binding::kSustainPedalId, {0.6});
    changes.add(VST3Binding::kChannelPressureId, {0.25});
    // A button parameter, sent alongside the MIDI ones, must not produce a MIDI message.
    changes.add(VST3Binding::kFirstButtonId + 1, {0.0});
    StereoBlock block(32);
    block.data.inputParameterChanges = &changes;
    hosted.spy().changedControlIds.clear();
    ASSERT_EQ(hosted.processor->process(block.data), kResultOk);
    // Volume 0.5 gives 63 (0.5 × 127 = 63.5 truncated); pressure 0.25 gives 31; sustain 0.6 gives
    // 127, not 76, so the pedal is switched rather than scaled.
    const std::vector<std::array<uint8_t, 4>> expected = {
        {0, 7, 63, 0}, {0, 10, 127, 0}, {0, 64, 127, 0}, {0, 0xD0, 31, 0}};
    EXPECT_EQ(hosted.spy().rawMidi, expected);
    // The button surfaces as a single change of control 51 instead of raw MIDI.
    EXPECT_EQ(countOf(hosted.spy().changedControlIds, 51), 1u);
}

TEST(Flush, ChangesInCallsWithoutAudioApplyAndReachTheSavedState)
{
    // Hosts send parameter changes without audio: no buffers at all, buffers of no samples, or
    // a block whose input is missing. The audio work and the time information are skipped.
    enum class Flush
    {
        NoBuffers,
        NoSamples,
        NoInput
    };
    for (const Flush kind : {Flush::NoBuffers, Flush::NoSamples, Flush::NoInput})
    {
        // The enum value labels failures, since every kind runs the same checks.
        SCOPED_TRACE(static_cast<int>(kind));
        HostedProcessor hosted;
        hosted.processor->setActive(true);
        HostFakes::FakeParameterChanges changes;
        changes.add(kDelayLeft, {0.1});
        changes.add(VST3Binding::kBypassId, {1.0});
        ProcessContext context{};
        context.tempo = 140.0;
        StereoBlock block(kind == Flush::NoSamples ? 0 : 64);
        if (kind == Flush::NoBuffers)
            block.data = ProcessData{};
        if (kind == Flush::NoInput)
            block.inBus.channelBuffers32 = nullptr;
        block.data.inputParameterChanges = &changes;
        // A tempo is offered so the test can show that time info is dropped along with the audio.
        block.data.processContext = &context;
        EXPECT_EQ(hosted.processor->process(block.data), kResultOk);

        EXPECT_EQ(hosted.plugIn().getControlValue(kDelayLeft), 200.0f);
        EXPECT_EQ(hosted.spy().processBuffersCalls, 0);
        EXPECT_EQ(hosted.spy().timeInfoMessages, 0);
        const std::vector<uint8_t> state = saveState(*hosted.processor);
        // The saved state is 168 bytes: the bypass flag sits at byte 156, the left delay in
        // milliseconds as an int32 at byte 8.
        ASSERT_EQ(state.size(), 168u);
        EXPECT_EQ(state[156], 1); // the bypass field
        int32_t delayLeftMs = 0;
        std::memcpy(&delayLeftMs, state.data() + 8, sizeof delayLeftMs);
        EXPECT_EQ(delayLeftMs, 200);

        StereoBlock next(32);
        next.fillInput();
        // A normal block afterwards confirms the bypass set during the flush is still in force.
        ASSERT_EQ(hosted.processor->process(next.data), kResultOk);
        EXPECT_TRUE(hosted.plugIn().hostBypass);
    }
}

TEST(TimeInfo, CarriesTheHostTransportAndSurvivesBlocksWithoutIt)
{
    HostedProcessor hosted;
    hosted.processor->setActive(true);
    ProcessContext context{};
    context.tempo = 123.0;
    context.timeSigNumerator = 3;
    context.timeSigDenominator = 8;
    // 2^32 + 44100: a position past 32 bits, to show how it is narrowed.
    context.projectTimeSamples = (int64{1} << 32) + 44100;
    StereoBlock block(64);
    block.data.processContext = &context;
    ASSERT_EQ(hosted.processor->process(block.data), kResultOk);

    const HostTimeInfo& info = hosted.plugIn().hostTimeInfo;
    EXPECT_EQ(info.samplePosition, 44100u); // only the low 32 bits
    // Seconds are 1.0 = 44100 / 44100, so they come from the narrowed position, not the full
    // 64-bit one.
    EXPECT_DOUBLE_EQ(info.seconds, 1.0);
    EXPECT_EQ(info.tempo, 123.0);
    // The numerator arrives as a float, the denominator as an integer.
    EXPECT_EQ(info.timeSigNumerator, 3.0f);
    EXPECT_EQ(info.timeSigDenominator, 8);

    block.data.processContext = nullptr;
    // A block without a context sends no new time message; the plug-in keeps the last transport it
    // was given.
    ASSERT_EQ(hosted.processor->process(block.data), kResultOk);
    EXPECT_EQ(hosted.spy().timeInfoMessages, 1);
    EXPECT_EQ(hosted.plugIn().hostTimeInfo.tempo, 123.0);
}

namespace
{

// A plug-in without controls that asks for the per-frame path: it doubles its input and notes
// at which frame each MIDI hook fired.
class FramePlugIn : public CPlugIn
{
public:
    // Counts processFrame calls, so each hook records the frame index at which it fired.
    int frame = 0;
    std::vector<std::pair<int, uint32_t>> notesOn;
    std::vector<std::pair<int, int32_t>> pitchBends;
    int timeInfoMessages = 0;

    // Writes only input channels; the unnamed output count is ignored, which holds here since
    // inputs and outputs are both stereo.
    bool processFrame(const float* in, float* out, uint32_t inChannels, uint32_t) override
    {
        for (uint32_t channel = 0; channel < inChannels; ++channel)
            out[channel] = 2.0f * in[channel];
        ++frame;
        return true;
    }
    bool noteOn(uint32_t, uint32_t note, uint32_t) override
    {
        notesOn.emplace_back(frame, note);
        return true;
    }
    bool pitchBendChanged(uint32_t, int32_t value, float) override
    {
        pitchBends.emplace_back(frame, value);
        return true;
    }
    bool hostMessage(int32_t type, HostMessage* msg) override
    {
        // Counts time-info messages, then forwards so the base class still stores the host time
        // info the test reads.
        timeInfoMessages += type == kHostMessageTimeInfo ? 1 : 0;
        return CPlugIn::hostMessage(type, msg);
    }
    // Factory handed to HostedProcessor, which chooses the plug-in class through it.
    static CPlugIn* create() { return new FramePlugIn; }
};

// Event list on the test's stack: reference counting returns a constant 1, so nothing ever deletes
// it.
class FakeEventList : public IEventList
{
public:
    std::vector<Event> events;

    tresult PLUGIN_API queryInterface(const TUID, void** obj) override
    {
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }
    int32 PLUGIN_API getEventCount() override { return static_cast<int32>(events.size()); }
    tresult PLUGIN_API getEvent(int32 index, Event& e) override
    {
        // Out-of-range indices give kResultFalse and leave e untouched.
        if (index < 0 || index >= getEventCount())
            return kResultFalse;
        e = events[static_cast<size_t>(index)];
        return kResultOk;
    }
    tresult PLUGIN_API addEvent(Event& e) override
    {
        events.push_back(e);
        return kResultOk;
    }

    void noteOn(int32 offset, int16 pitch)
    {
        Event e{};
        e.type = Event::kNoteOnEvent;
        e.sampleOffset = offset;
        e.noteOn.pitch = pitch;
        e.noteOn.velocity = 1.0f;
        events.push_back(e);
    }
    // Raw MIDI travels as a chord event marked by its text: status in bassNote, first data byte in
    // mask, second in textLen.
    void rawMidi(int32 offset, int16 status, int16 data1, uint16 data2)
    {
        Event e{};
        e.type = Event::kChordEvent;
        e.sampleOffset = offset;
        e.chord.bassNote = status;
        e.chord.mask = data1;
        e.chord.textLen = data2;
        e.chord.text = STR16("PLUGMIDI");
        events.push_back(e);
    }
};

} // namespace

TEST(FramePath, ProcessesFrameByFrameAndDeliversSortedEventsOnTime)
{
    HostedProcessor hosted(&FramePlugIn::create);
    // A reference to the concrete class gives access to the frame-stamped logs.
    auto& plugIn = dynamic_cast<FramePlugIn&>(hosted.plugIn());
    hosted.processor->setActive(true);
    FakeEventList events;
    events.noteOn(2, 60);
    events.noteOn(2, 64);
    events.rawMidi(5, 0xE0, 0, 0x40); // pitch bend centre
    // Offset 4 after 5 breaks the order; only the events before it are delivered, so 67 and 72
    // never reach noteOn.
    events.noteOn(4, 67);             // out of order: held back with everything after it
    events.noteOn(6, 72);
    ProcessContext context{};
    StereoBlock block(8);
    block.fillInput();
    block.data.inputEvents = &events;
    block.data.processContext = &context;
    ASSERT_EQ(hosted.processor->process(block.data), kResultOk);

    for (size_t i = 0; i < block.outLeft.size(); ++i)
    {
        EXPECT_EQ(block.outLeft[i], 2.0f * block.inLeft[i]);
        EXPECT_EQ(block.outRight[i], 2.0f * block.inRight[i]);
    }
    const std::vector<std::pair<int, uint32_t>> expectedNotes = {{2, 60}, {2, 64}};
    EXPECT_EQ(plugIn.notesOn, expectedNotes);
    const std::vector<std::pair<int, int32_t>> expectedBends = {{5, 0}};
    EXPECT_EQ(plugIn.pitchBends, expectedBends);
    // One time message for the block plus one per frame, 8 frames in all, after which the sample
    // position has advanced to 8.
    EXPECT_EQ(plugIn.timeInfoMessages, 1 + 8);
    EXPECT_EQ(plugIn.hostTimeInfo.samplePosition, 8u);
}

namespace
{

class SampleAccuratePlugIn : public SpyPlugIn
{
public:
    SampleAccuratePlugIn()
    {
        // Opts into sample-accurate controls updated every frame, so the whole ramp is kept
        // instead of just the last point.
        sampleAccurateControls = 1;
        controlGranularity = 1;
    }
    static CPlugIn* create() { return new SampleAccuratePlugIn; }
};

} // namespace

TEST(ParameterChanges, SampleAccurateControlsGetTheWholeRamp)
{
    HostedProcessor hosted(&SampleAccuratePlugIn::create);
    hosted.processor->setActive(true);
    HostFakes::FakeParameterChanges changes;
    // Three points at offsets 0, 1 and 2 across a 16-frame block.
    changes.add(kDryWet, {0.0, 0.5, 1.0}); // offsets 0, 1, 2
    StereoBlock block(16);
    block.data.inputParameterChanges = &changes;
    ASSERT_EQ(hosted.processor->process(block.data), kResultOk);

    EXPECT_EQ(hosted.plugIn().getControlValue(kDryWet), 100.0f);
    // The processor hangs the ramp on the control's hostParameterLink; only controls changed in
    // the block get one.
    auto* ramp = static_cast<CVSTParamUpdateQueue*>(
        hosted.plugIn().controlArray[kDryWet]->hostParameterLink);
    ASSERT_NE(ramp, nullptr);
    EXPECT_EQ(ramp->parameterId(), kDryWet);
    EXPECT_EQ(hosted.plugIn().controlArray[kDelayLeft]->hostParameterLink, nullptr);
    double value = 0.0;
    // No value at offset 0: nextValue advances per frame and reports true only on frames where a
    // point lands.
    EXPECT_FALSE(ramp->nextValue(&value)); // offset 0: still the value it had
    ASSERT_TRUE(ramp->nextValue(&value));
    EXPECT_DOUBLE_EQ(value, 0.5);
    ASSERT_TRUE(ramp->nextValue(&value));
    EXPECT_DOUBLE_EQ(value, 1.0);
    // After the last point the ramp is spent and reports no further values.
    EXPECT_FALSE(ramp->nextValue(&value));
}

namespace
{

// Renders a noise burst and its echoes through a processor in blocks of `Sample` buffers, with a
// control change in the second block.
template <typename Sample>
std::vector<Sample> renderLeft(HostedProcessor& hosted, const std::vector<float>& input,
                               int32 blockSamples)
{
    std::vector<Sample> output;
    // Integer division drops a trailing partial block; here 22050 / 441 gives exactly 50 blocks.
    const auto blocks = static_cast<int32>(input.size()) / blockSamples;
    for (int32 index = 0; index < blocks; ++index)
    {
        StereoBlockOf<Sample> block(blockSamples);
        for (size_t i = 0; i < block.inLeft.size(); ++i)
        {
            block.inLeft[i] = input[static_cast<size_t>(index * blockSamples) + i];
            // The right channel is the negated left, so the two channels differ.
            block.inRight[i] = -block.inLeft[i];
        }
        HostFakes::FakeParameterChanges changes;
        if (index == 1)
            changes.add(kDelayLeft, {0.02});
        block.data.inputParameterChanges = &changes;
        EXPECT_EQ(hosted.processor->process(block.data), kResultOk);
        output.insert(output.end(), block.outLeft.begin(), block.outLeft.end());
    }
    return output;
}

} // namespace

TEST(DoublePrecision, RendersTheFloatPathsSamplesBeforeItsConversion)
{
    HostedProcessor floats;
    HostedProcessor doubles(&SpyPlugIn::create, 44100.0, kSample64);
    // A 64-bit processor still accepts 32-bit setups.
    EXPECT_EQ(doubles.processor->canProcessSampleSize(kSample64), kResultTrue);
    EXPECT_EQ(doubles.processor->canProcessSampleSize(kSample32), kResultTrue);
    floats.processor->setActive(true);
    doubles.processor->setActive(true);
    // Both engines get identical controls, so any difference in output comes from the sample type
    // alone.
    for (HostedProcessor* hosted : {&floats, &doubles})
    {
        CPlugIn& plugIn = hosted->plugIn();
        plugIn.setControlValue(9, 3.0f);    // "Mod Effect" PHASER
        plugIn.setControlValue(34, 1.0f);   // "Mod Power"
        plugIn.setControlValue(8, 40.0f);   // "Diffusion"
        plugIn.setControlValue(30, -60.0f); // "Sleep": the silent tail puts the engine to sleep
    }

    // Half a second: 2000 noise samples, then silence in which the echoes ring out.
    std::vector<float> input(44100 / 2, 0.0f);
    uint32_t seed = 1;
    for (size_t i = 0; i < 2000; ++i)
    {
        // A fixed seed and fixed arithmetic give the same noise on every run; the top 24 bits
        // scaled by 2^24 land in [-0.5, 0.5).
        seed = seed * 1664525u + 1013904223u;
        input[i] = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
    }
    const std::vector<float> viaFloats = renderLeft<float>(floats, input, 441);
    const std::vector<double> viaDoubles = renderLeft<double>(doubles, input, 441);
    ASSERT_EQ(viaFloats.size(), viaDoubles.size());
    size_t differing = 0;
    for (size_t i = 0; i < viaFloats.size(); ++i)
        differing += static_cast<float>(viaDoubles[i]) != viaFloats[i];
    EXPECT_EQ(differing, 0u);
    EXPECT_EQ(floats.plugIn().getControlValue(kDelayLeft), 40.0f);
    EXPECT_EQ(doubles.plugIn().getControlValue(kDelayLeft), 40.0f);
    // The echo is there, and finer than float: the engine's doubles reach the host unrounded.
    const auto loudest =
        std::max_element(viaDoubles.begin() + 4000, viaDoubles.end(),
                         [](double a, double b) { return std::abs(a) < std::abs(b); });
    EXPECT_GT(std::abs(*loudest), 0.01);
    // At least one double that does not survive a float round trip shows the output was not
    // computed in float.
    EXPECT_TRUE(std::any_of(viaDoubles.begin(), viaDoubles.end(),
                            [](double v)
                            { return static_cast<double>(static_cast<float>(v)) != v; }));
}

// The bypass parameter switching on and off at block starts that fall on peaks of a 450 Hz
// sine (98 frames a period), against its own echo 290 ms = 130.5 periods late: a hard switch
// would jump by twice the amplitude. Blocks of up to 512 frames, as set up.
template <typename Sample>
std::vector<Sample> renderBypassSwitches(const std::vector<float>& sine, size_t off, size_t on)
{
    HostedProcessor hosted(&SpyPlugIn::create, 44100.0,
                           std::is_same_v<Sample, double> ? kSample64 : kSample32);
    // 290 ms at 44100 Hz is 12789 frames, 130.5 periods of 98 frames, so with the mix fully wet
    // the echo is the inverted input.
    hosted.plugIn().setControlValue(0, 290.0f); // "Delay Left"
    hosted.plugIn().setControlValue(1, 0.0f);   // "FB Left"
    hosted.plugIn().setControlValue(2, 100.0f); // "Dry / Wet"
    hosted.processor->setActive(true);
    std::vector<Sample> output;
    for (size_t start = 0; start < sine.size();)
    {
        // Blocks end early at the next switch point so each bypass change lands at a block start.
        // With off = 22074, the block starting at 22016 ends at 22074, not 22528.
        const size_t end = std::min({sine.size(), start + 512,
                                     start < off  ? off
                                     : start < on ? on
                                                  : sine.size()});
        StereoBlockOf<Sample> block(static_cast<int32>(end - start));
        std::copy(sine.begin() + start, sine.begin() + end, block.inLeft.begin());
        block.inRight = block.inLeft;
        HostFakes::FakeParameterChanges changes;
        // In the unswitched render off and on equal the signal length, and start never reaches
        // that inside the loop, so no change is sent.
        if (start == off || start == on)
            changes.add(VST3Binding::kBypassId, {start == off ? 1.0 : 0.0});
        block.data.inputParameterChanges = &changes;
        EXPECT_EQ(hosted.processor->process(block.data), kResultOk);
        output.insert(output.end(), block.outLeft.begin(), block.outLeft.end());
        start = end;
    }
    return output;
}

template <typename Sample> class Bypass : public testing::Test
{
};
using SampleTypes = testing::Types<float, double>;
TYPED_TEST_SUITE(Bypass, SampleTypes);

TYPED_TEST(Bypass, FadesWithoutAClickOverTheRunningDelay)
{
    constexpr size_t kPeriod = 98;
    constexpr size_t kOff = kPeriod * 225 + 24;
    constexpr size_t kOn = kPeriod * 450 + 24;
    // 441 frames, 10 ms at 44100 Hz; the comparisons below skip this span after each switch.
    constexpr size_t kFadeFrames = 441;
    const std::vector<float> sine = SwitchClick::sine(kPeriod * 675, kPeriod);
    const std::vector<TypeParam> unswitched =
        renderBypassSwitches<TypeParam>(sine, sine.size(), sine.size());
    const std::vector<TypeParam> output = renderBypassSwitches<TypeParam>(sine, kOff, kOn);
    ASSERT_EQ(output.size(), sine.size());
    // Just before the switch the output is the echo alone, close to the negated input.
    EXPECT_NEAR(output[kOff - 1], -sine[kOff - 1], 1e-3) << "echo against input";
    // No step in the output after the switch may exceed 1.2 times the sine's own largest step; a
    // hard switch would jump by about twice the amplitude.
    EXPECT_LT(SwitchClick::largestStep(output, kOff - kPeriod, output.size()),
              1.2f * SwitchClick::largestStep(sine, 0, 2 * kPeriod));
    // Bypassed, the input passes untouched; back on, the echoes are those of a delay that kept
    // running under the bypass.
    EXPECT_TRUE(std::equal(output.begin() + kOff + kFadeFrames, output.begin() + kOn,
                           sine.begin() + kOff + kFadeFrames));
    // After switching back on, the output matches the render that never switched, so the delay
    // kept running while bypassed.
    EXPECT_TRUE(std::equal(output.begin() + kOn + kFadeFrames, output.end(),
                           unswitched.begin() + kOn + kFadeFrames));
}

TEST(DoublePrecision, RefusedByAPlugInWithoutADoublePath)
{
    HostedProcessor hosted(&FramePlugIn::create);
    // FramePlugIn lacks a double path, so both the capability query and a 64-bit setup are
    // refused.
    EXPECT_EQ(hosted.processor->canProcessSampleSize(kSample64), kResultFalse);
    ProcessSetup doublePrecision{kRealtime, kSample64, 512, 48000.0};
    EXPECT_EQ(hosted.processor->setupProcessing(doublePrecision), kResultFalse);
}
