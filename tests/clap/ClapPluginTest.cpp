// SPDX-License-Identifier: GPL-3.0-or-later
// The built MurmexDelay.clap, loaded through clap_entry by a host of our own: what it
// describes, how it processes with parameter events, transport and bypass, its state and its
// flush without audio.
#include "tests/clap/ClapTestHost.h"

#include "core/DelayControlIds.h"
#include "core/ProductVersion.h"
#include "tests/SwitchClick.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <numbers>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace
{

// Every activation in these tests uses this rate, so a time in milliseconds is that many times 48
// frames: 100 ms is 4800 frames.
constexpr double kSampleRate = 48000.0;

struct Stereo
{
    std::vector<float> left;
    std::vector<float> right;
};

Stereo noise(size_t frames)
{
    // A fixed seed makes every call return the same samples, so renders of noise(n) in separate
    // hosts get identical input and their outputs can be compared bit for bit.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> sample(-0.5f, 0.5f);
    Stereo signal{std::vector<float>(frames), std::vector<float>(frames)};
    for (size_t frame = 0; frame < frames; ++frame)
    {
        signal.left[frame] = sample(random);
        signal.right[frame] = sample(random);
    }
    return signal;
}

Stereo impulse(size_t frames)
{
    // Value-initialised vectors are all zero, so only frame 0 carries signal, and the first echo
    // is the first loud frame after it.
    Stereo signal{std::vector<float>(frames), std::vector<float>(frames)};
    signal.left[0] = signal.right[0] = 1.0f;
    return signal;
}

// An event for the frame `frame` of the whole signal.
struct TimedEvent
{
    // Counted from the start of the whole input, not of a block; render turns it into an offset
    // inside the block that holds it.
    uint32_t frame;
    clap_event_param_value_t event;
};

// Runs the input through the plug-in in blocks of the given sizes (repeated), each event in the
// block that holds its frame at its offset there; a transport with `tempo` goes with each block.
Stereo render(ClapTestHost& host, const Stereo& input, const std::vector<uint32_t>& blockSizes,
              const std::vector<TimedEvent>& events = {}, double tempo = 0.0)
{
    const auto frames = static_cast<uint32_t>(input.left.size());
    Stereo output{std::vector<float>(frames), std::vector<float>(frames)};
    std::vector<ClapTestHost::OutputEvent> ignored;
    // One transport, sent unchanged with every block when a tempo is given: playing, with the
    // tempo marked as present.
    clap_event_transport_t transport{};
    transport.header = {sizeof transport, 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_TRANSPORT, 0};
    transport.flags = CLAP_TRANSPORT_HAS_TEMPO | CLAP_TRANSPORT_IS_PLAYING;
    transport.tempo = tempo;
    uint32_t done = 0;
    // The block index cycles through blockSizes, so {1, 4096, 3, 999} gives blocks of 1, 4096, 3,
    // 999, 1, 4096, … until the input is used up.
    for (size_t block = 0; done < frames; ++block)
    {
        // The last block is cut to what remains: 30000 frames in blocks of 4096 end with one of
        // 30000 − 7 × 4096 = 1328 frames.
        const uint32_t count = std::min(blockSizes[block % blockSizes.size()], frames - done);
        std::vector<clap_event_param_value_t> local;
        for (const TimedEvent& timed : events)
        {
            // Half-open range [done, done + count): with sizes {1, 4096, …} an event at frame 777
            // lands in the second block, which covers frames 1 to 4096, at offset 776.
            if (timed.frame >= done && timed.frame < done + count)
            {
                local.push_back(timed.event);
                // header.time is the offset inside this process call, so the copy is rewritten
                // here and the caller's event stays as given.
                local.back().header.time = timed.frame - done;
            }
        }
        InputEvents in;
        // The header pointers are taken only after local is complete, so no later push_back can
        // move the events they point at; local lives until after the process call.
        for (const auto& event : local)
            in.headers.push_back(&event.header);
        OutputEventList out(ignored);
        // The CLAP buffer type takes non-const float pointers, hence the cast; both channels are
        // offset to frame done.
        float* inputs[2] = {const_cast<float*>(input.left.data()) + done,
                            const_cast<float*>(input.right.data()) + done};
        float* outputs[2] = {output.left.data() + done, output.right.data() + done};
        clap_audio_buffer_t inBuffer{inputs, nullptr, 2, 0, 0};
        clap_audio_buffer_t outBuffer{outputs, nullptr, 2, 0, 0};
        clap_process_t process{};
        // steady_time counts frames from the first block and stays continuous whatever the block
        // sizes.
        process.steady_time = done;
        process.frames_count = count;
        // Without a tempo no transport is passed at all.
        process.transport = tempo > 0.0 ? &transport : nullptr;
        process.audio_inputs = &inBuffer;
        process.audio_outputs = &outBuffer;
        process.audio_inputs_count = 1;
        process.audio_outputs_count = 1;
        process.in_events = &in.list;
        process.out_events = &out.list;
        // A block that does not return CONTINUE is recorded as a failure, but the loop goes on so
        // the remaining blocks still render.
        EXPECT_EQ(host.plugin()->process(host.plugin(), &process), CLAP_PROCESS_CONTINUE);
        done += count;
    }
    return output;
}

// First frame after `from` where the left output is louder than `threshold`.
size_t firstLoudFrame(const Stereo& signal, size_t from, float threshold = 0.05f)
{
    // Scans the left channel only; callers starting at frame 1 skip an impulse's own frame 0.
    for (size_t frame = from; frame < signal.left.size(); ++frame)
    {
        if (std::fabs(signal.left[frame]) > threshold)
            return frame;
    }
    // Returns the length, one past the last frame, when nothing exceeds the threshold, so "no
    // echo" is checked by comparing with size().
    return signal.left.size();
}

std::vector<uint8_t> savedState(const ClapTestHost& host)
{
    std::vector<uint8_t> bytes;
    // The callback appends to the vector passed as ctx and reports how many bytes it took, so the
    // plug-in must keep writing until its whole record is in.
    clap_ostream_t stream{&bytes, [](const clap_ostream_t* s, const void* data, uint64_t size)
                          {
                              auto* target = static_cast<std::vector<uint8_t>*>(s->ctx);
                              const auto* first = static_cast<const uint8_t*>(data);
                              // A few bytes at a time, as a host's stream may take them.
                              const uint64_t taken = std::min<uint64_t>(size, 7);
                              target->insert(target->end(), first, first + taken);
                              return static_cast<int64_t>(taken);
                          }};
    // A failed save is recorded by the expectation, and whatever bytes were written are still
    // returned.
    EXPECT_TRUE(host.extension<clap_plugin_state_t>(CLAP_EXT_STATE)->save(host.plugin(), &stream));
    return bytes;
}

bool loadState(const ClapTestHost& host, const std::vector<uint8_t>& bytes)
{
    // Keeps the read position; it points at the caller's bytes, which outlive the load call.
    struct Reader
    {
        const std::vector<uint8_t>* bytes;
        size_t position = 0;
    } reader{&bytes};
    clap_istream_t stream{
        &reader, [](const clap_istream_t* s, void* buffer, uint64_t size)
        {
            auto& r = *static_cast<Reader*>(s->ctx);
            // At most 5 bytes per read, fewer near the end, and 0 once everything is consumed, the
            // stream's end-of-data signal.
            const uint64_t count = std::min<uint64_t>({size, r.bytes->size() - r.position, 5});
            if (count > 0) // an empty record has no bytes to point at
                std::memcpy(buffer, r.bytes->data() + r.position, count);
            r.position += count;
            return static_cast<int64_t>(count);
        }};
    // Returns the plug-in's own verdict, so a partial or refused record shows as false.
    return host.extension<clap_plugin_state_t>(CLAP_EXT_STATE)->load(host.plugin(), &stream);
}

class ClapPlugin : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_NE(host.plugin(), nullptr) << host.loadError(); }

    double parsed(clap_id id, const char* text) const
    {
        // Starts at −1 so a refused text also leaves a visibly wrong value beside the failed
        // expectation.
        double value = -1.0;
        EXPECT_TRUE(host.extension<clap_plugin_params_t>(CLAP_EXT_PARAMS)
                        ->text_to_value(host.plugin(), id, text, &value))
            << text;
        return value;
    }

    ClapTestHost host;
};

} // namespace

TEST_F(ClapPlugin, DescribesTheDelayWithTheProductsVersionAndFeatures)
{
    ASSERT_NE(host.entry(), nullptr);
    EXPECT_TRUE(clap_version_is_compatible(host.entry()->clap_version));
    EXPECT_EQ(host.factory()->get_plugin_count(host.factory()), 1u);
    const clap_plugin_descriptor_t* descriptor = host.plugin()->desc;
    EXPECT_STREQ(descriptor->id, "com.zarnikdale.murmexdelay");
    EXPECT_STREQ(descriptor->name, "MurmexDelay");
    EXPECT_STREQ(descriptor->vendor, "ZarnikDale");
    EXPECT_STREQ(descriptor->version, ProductVersion::kText);
    std::set<std::string> features;
    // features is a null-terminated array; gathering it into a set checks its contents regardless
    // of their order.
    for (const char* const* feature = descriptor->features; *feature; ++feature)
        features.insert(*feature);
    EXPECT_EQ(features, (std::set<std::string>{"audio-effect", "delay", "stereo"}));
    // Creating with a null host must yield no instance, even for the valid id.
    EXPECT_EQ(host.factory()->create_plugin(host.factory(), nullptr, descriptor->id), nullptr);
}

TEST_F(ClapPlugin, OffersOneStereoPairInPlaceWithDoublesAndAMidiNotePort)
{
    const auto* ports = host.extension<clap_plugin_audio_ports_t>(CLAP_EXT_AUDIO_PORTS);
    ASSERT_NE(ports, nullptr);
    for (const bool isInput : {true, false})
    {
        ASSERT_EQ(ports->count(host.plugin(), isInput), 1u);
        clap_audio_port_info_t info{};
        ASSERT_TRUE(ports->get(host.plugin(), 0, isInput, &info));
        EXPECT_EQ(info.channel_count, 2u);
        EXPECT_STREQ(info.port_type, CLAP_PORT_STEREO);
        EXPECT_TRUE(info.flags & CLAP_AUDIO_PORT_IS_MAIN);
        EXPECT_TRUE(info.flags & CLAP_AUDIO_PORT_SUPPORTS_64BITS);
        clap_audio_port_info_t other{};
        ports->get(host.plugin(), 0, !isInput, &other);
        // Input and output name each other as in-place pairs, so a host may hand one buffer for
        // both.
        EXPECT_EQ(info.in_place_pair, other.id);
        // Index 1 is past the single port in each direction and must be refused.
        EXPECT_FALSE(ports->get(host.plugin(), 1, isInput, &info));
    }
    const auto* notes = host.extension<clap_plugin_note_ports_t>(CLAP_EXT_NOTE_PORTS);
    ASSERT_NE(notes, nullptr);
    ASSERT_EQ(notes->count(host.plugin(), true), 1u);
    EXPECT_EQ(notes->count(host.plugin(), false), 0u);
    clap_note_port_info_t note{};
    ASSERT_TRUE(notes->get(host.plugin(), 0, true, &note));
    EXPECT_EQ(note.preferred_dialect, static_cast<uint32_t>(CLAP_NOTE_DIALECT_MIDI));
    EXPECT_EQ(host.extension<clap_plugin_latency_t>(CLAP_EXT_LATENCY)->get(host.plugin()), 0u);
    const auto* render = host.extension<clap_plugin_render_t>(CLAP_EXT_RENDER);
    EXPECT_TRUE(render->set(host.plugin(), CLAP_RENDER_OFFLINE));
    EXPECT_FALSE(render->set(host.plugin(), 7));
}

TEST_F(ClapPlugin, PublishesEveryControlAndTheBypassUnderStableIdsWithTheHostViewsTexts)
{
    const auto* params = host.extension<clap_plugin_params_t>(CLAP_EXT_PARAMS);
    ASSERT_NE(params, nullptr);
    ASSERT_EQ(params->count(host.plugin()), 37u) << "36 controls and the bypass";
    std::set<clap_id> ids;
    for (uint32_t index = 0; index < params->count(host.plugin()); ++index)
    {
        clap_param_info_t info{};
        ASSERT_TRUE(params->get_info(host.plugin(), index, &info));
        // insert returns false for a repeated id, so any duplicate fails here under that
        // parameter's name.
        EXPECT_TRUE(ids.insert(info.id).second) << info.name;
        EXPECT_LE(info.min_value, info.default_value) << info.name;
        EXPECT_LE(info.default_value, info.max_value) << info.name;
        // A fresh instance holds every parameter at its published default.
        EXPECT_EQ(host.value(info.id), info.default_value) << info.name;
        // Every text the plug-in writes reads back as the value it came from.
        for (const double value : {info.min_value, info.default_value, info.max_value})
        {
            const std::string text = host.text(info.id, value);
            const double back = parsed(info.id, text.c_str());
            // Stepped values must come back exactly; continuous ones may round in their text, as
            // 250.4 shows as "250 Msec", so a small tolerance covers that.
            const double tolerance = (info.flags & CLAP_PARAM_IS_STEPPED) ? 0.0 : 0.051;
            EXPECT_NEAR(back, value, tolerance) << info.name << " \"" << text << "\"";
        }
    }
    const auto bypass = host.paramNamed("Bypass");
    ASSERT_TRUE(bypass);
    EXPECT_TRUE(bypass->flags & CLAP_PARAM_IS_BYPASS);
    EXPECT_TRUE(bypass->flags & CLAP_PARAM_IS_STEPPED);

    const auto delay = host.paramNamed("Delay Left");
    ASSERT_TRUE(delay);
    EXPECT_EQ(delay->id, kDelayLeftId);
    EXPECT_EQ(delay->max_value, 2000.0);
    EXPECT_EQ(host.text(kDelayLeftId, 250.4), "250 Msec");
    const auto rate = host.paramNamed("Mod Rate");
    ASSERT_TRUE(rate);
    EXPECT_FALSE(rate->flags & CLAP_PARAM_IS_STEPPED);

    const auto mode = host.paramNamed("Output Mode");
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->id, kOutputModeId);
    EXPECT_TRUE(mode->flags & CLAP_PARAM_IS_ENUM);
    EXPECT_EQ(host.text(kOutputModeId, 2.0), "PINGPONG");
    EXPECT_EQ(parsed(kOutputModeId, "MIDSIDE"), 1.0);
    EXPECT_EQ(host.text(kSyncLeftId, 1.0), "ON");

    // Synced values show note labels, and take them.
    const double quarter = parsed(kDelayLeftSyncedId, "1/4");
    EXPECT_EQ(host.text(kDelayLeftSyncedId, quarter), "1/4");
    // 0.3 above the 1/4 step still shows "1/4": the text rounds to the nearest step.
    EXPECT_EQ(host.text(kDelayLeftSyncedId, quarter + 0.3), "1/4") << "steps round";
    double refused = 0.0;
    EXPECT_FALSE(params->text_to_value(host.plugin(), kDelayLeftId, "soon", &refused));
    // An unknown id is refused rather than answered with a value.
    EXPECT_FALSE(params->get_value(host.plugin(), 999, &refused));
}

TEST_F(ClapPlugin, BlocksOf1To4096WithEventsAtOddOffsetsSoundLikeOneLongRun)
{
    // 30000 frames span several 4096-frame blocks, and every event sits away from a block
    // boundary.
    const Stereo input = noise(30000);
    const std::vector<TimedEvent> events{
        {777, ClapTestHost::paramEvent(kDelayLeftId, 123.0)},
        {5001, ClapTestHost::paramEvent(kFeedbackLeftId, 80.0)},
        {12345, ClapTestHost::paramEvent(kHighCutId, 2500.0)},
        {20001, ClapTestHost::paramEvent(kOutputModeId, 2.0)},
    };
    ASSERT_TRUE(host.activate(kSampleRate, 4096));
    // The reference uses blocks of 4096 throughout; each other run uses a new host, so all start
    // from the same state.
    const Stereo reference = render(host, input, {4096}, events);
    host.deactivate();
    for (const std::vector<uint32_t>& sizes :
         {std::vector<uint32_t>{1, 4096, 3, 999}, std::vector<uint32_t>{17, 4095, 256, 2, 1000}})
    {
        ClapTestHost other;
        ASSERT_TRUE(other.activate(kSampleRate, 4096));
        const Stereo blocks = render(other, input, sizes, events);
        // Exact float equality: cutting the run into other block sizes must not change a single
        // sample.
        EXPECT_EQ(blocks.left, reference.left);
        EXPECT_EQ(blocks.right, reference.right);
    }
    // And the events did something: the same run without them differs.
    ClapTestHost plain;
    ASSERT_TRUE(plain.activate(kSampleRate, 4096));
    // Guards against events that changed nothing, which would make the equality above prove
    // nothing.
    EXPECT_NE(render(plain, input, {4096}).left, reference.left);
}

TEST_F(ClapPlugin, AParameterSetByAFlushWithoutAudioPlacesTheFirstEcho)
{
    // Sent by flush before activate; the values must stick and shape the later render.
    host.flush({ClapTestHost::paramEvent(kDelayLeftId, 100.0),
                ClapTestHost::paramEvent(kDryWetId, 100.0)});
    EXPECT_EQ(host.value(kDelayLeftId), 100.0);
    ASSERT_TRUE(host.activate(kSampleRate, 512));
    const Stereo output = render(host, impulse(12000), {512});
    // 100 ms at 48000 Hz is 4800 frames; starting the scan at 1 skips the impulse itself at frame
    // 0.
    EXPECT_NEAR(static_cast<double>(firstLoudFrame(output, 1)), 4800.0, 2.0);

    // While active and stopped, a flush still reaches the engine: no echo is left.
    host.plugin()->stop_processing(host.plugin());
    host.flush({ClapTestHost::paramEvent(kDryWetId, 0.0)});
    host.plugin()->start_processing(host.plugin());
    const Stereo later = render(host, impulse(12000), {512});
    // Nothing above the threshold after frame 0: no echo survives the flushed dry/wet.
    EXPECT_EQ(firstLoudFrame(later, 1), later.left.size());
}

TEST_F(ClapPlugin, TheHostsTempoPlacesSyncedEchoes)
{
    // Parsed from its note label, so the test does not depend on how the synced values are
    // numbered.
    const double quarter = parsed(kDelayLeftSyncedId, "1/4");
    for (const double tempo : {120.0, 80.0})
    {
        ClapTestHost fresh;
        fresh.flush({ClapTestHost::paramEvent(kSyncLeftId, 1.0),
                     ClapTestHost::paramEvent(kDelayLeftSyncedId, quarter),
                     ClapTestHost::paramEvent(kDryWetId, 100.0)});
        ASSERT_TRUE(fresh.activate(kSampleRate, 1024));
        // A silent block first, so the tempo has reached the plug-in once before the impulse is
        // sent; its output is discarded.
        render(fresh, Stereo{std::vector<float>(1024), std::vector<float>(1024)}, {1024}, {},
               tempo);
        const Stereo output = render(fresh, impulse(60000), {1024}, {}, tempo);
        // A quarter note lasts 60 / tempo seconds: 24000 frames at 120 BPM, 36000 at 80 BPM.
        EXPECT_NEAR(static_cast<double>(firstLoudFrame(output, 1)), 60.0 / tempo * kSampleRate, 2.0)
            << tempo << " BPM";
    }
}

// A 500 Hz sine (96 frames a period) against its own echo 301 ms = 150.5 periods late, the
// bypass switching at peaks in mid-block: a hard switch would jump by twice the amplitude.
TEST_F(ClapPlugin, TheBypassFadesWithoutAClickAndPassesTheInputThroughUntouched)
{
    const auto bypass = host.paramNamed("Bypass");
    ASSERT_TRUE(bypass);
    constexpr uint32_t kPeriod = 96;
    // A whole number of periods plus a quarter period, so both switches fall at the same phase of
    // the sine, and at 24024 and 48024 neither lies on a 1000-frame block edge.
    constexpr uint32_t kOff = kPeriod * 250 + 24;
    constexpr uint32_t kOn = kPeriod * 500 + 24;
    // 480 frames is 10 ms at 48000 Hz; frames inside each fade are left out of the exact
    // comparisons below.
    constexpr uint32_t kFadeFrames = 480;
    Stereo sine{SwitchClick::sine(kPeriod * 750, kPeriod), {}};
    sine.right = sine.left;
    // Wet only, one echo, no feedback: 301 ms is 14448 frames, 150.5 periods of 96, so the echo is
    // the input inverted.
    const std::vector<clap_event_param_value_t> wetOnly{
        ClapTestHost::paramEvent(kDelayLeftId, 301.0),
        ClapTestHost::paramEvent(kFeedbackLeftId, 0.0), ClapTestHost::paramEvent(kDryWetId, 100.0)};
    // The same settings never bypassed, the reference for what the delay should sound like once
    // the bypass ends.
    ClapTestHost unswitched;
    unswitched.flush(wetOnly);
    ASSERT_TRUE(unswitched.activate(kSampleRate, 4096));
    const Stereo reference = render(unswitched, sine, {1000});
    host.flush(wetOnly);
    ASSERT_TRUE(host.activate(kSampleRate, 4096));

    const Stereo output = render(host, sine, {1000},
                                 {{kOff, ClapTestHost::paramEvent(bypass->id, 1.0)},
                                  {kOn, ClapTestHost::paramEvent(bypass->id, 0.0)}});
    // Just before the switch the output is the inverted echo, so fading to the dry input is the
    // largest possible jump.
    EXPECT_NEAR(output.left[kOff - 1], -sine.left[kOff - 1], 1e-3f) << "echo against input";
    // From one period before the first switch to the end, no sample-to-sample step may exceed 1.2
    // times the sine's own largest step.
    EXPECT_LT(SwitchClick::largestStep(output.left, kOff - kPeriod, output.left.size()),
              1.2f * SwitchClick::largestStep(sine.left, 0, kPeriod * 2));
    // Bypassed, the input passes untouched; back on, the echoes are those of a delay that kept
    // running under the bypass.
    EXPECT_EQ(
        std::vector<float>(output.left.begin() + kOff + kFadeFrames, output.left.begin() + kOn),
        std::vector<float>(sine.left.begin() + kOff + kFadeFrames, sine.left.begin() + kOn));
    // Right channel against the never-bypassed reference: echoes after the fade must match
    // exactly, so the delay line kept running during the bypass.
    EXPECT_EQ(
        std::vector<float>(output.right.begin() + kOn + kFadeFrames, output.right.end()),
        std::vector<float>(reference.right.begin() + kOn + kFadeFrames, reference.right.end()));
    EXPECT_EQ(host.value(bypass->id), 0.0);
}

TEST_F(ClapPlugin, StateRoundTripsAndRefusesTruncatedOrGarbageRecordsSafely)
{
    const auto bypass = host.paramNamed("Bypass");
    ASSERT_TRUE(bypass);
    // A control, an enum and the bypass, all moved from their defaults, so the round trip covers
    // each kind.
    host.flush({ClapTestHost::paramEvent(kDelayLeftId, 432.0),
                ClapTestHost::paramEvent(kOutputModeId, 1.0),
                ClapTestHost::paramEvent(bypass->id, 1.0)});
    const std::vector<uint8_t> saved = savedState(host);

    ClapTestHost other;
    ASSERT_TRUE(loadState(other, saved));
    EXPECT_EQ(other.value(kDelayLeftId), 432.0);
    EXPECT_EQ(other.value(kOutputModeId), 1.0);
    EXPECT_EQ(other.value(bypass->id), 1.0);
    EXPECT_EQ(savedState(other), saved);

    // A record cut short applies what it holds and says it was incomplete.
    ClapTestHost truncated;
    // With 16 bytes, load reports false, yet delay left is applied while the bypass keeps its
    // default 0, so the first is inside those bytes and the second beyond them.
    EXPECT_FALSE(loadState(truncated, std::vector<uint8_t>(saved.begin(), saved.begin() + 16)));
    EXPECT_EQ(truncated.value(kDelayLeftId), 432.0);
    EXPECT_EQ(truncated.value(bypass->id), 0.0);
    // Bytes that are no record change nothing.
    ClapTestHost garbage;
    const double before = garbage.value(kDelayLeftId);
    // Three bytes and an empty record are both refused and leave delay left as it was.
    EXPECT_FALSE(loadState(garbage, {0xFF, 0x13, 0x00}));
    EXPECT_FALSE(loadState(garbage, {}));
    EXPECT_EQ(garbage.value(kDelayLeftId), before);
    std::vector<uint8_t> noise(saved.size(), 0xFF);
    // A full-length record of 0xFF: whether it loads is not checked, only that each value below
    // stays within its published range.
    loadState(garbage, noise);
    for (const clap_id id : {kDelayLeftId, kOutputModeId, kHighCutId})
    {
        clap_param_info_t info{};
        // Walks the parameter list to the wanted id; running past the end makes get_info fail and
        // stops the test.
        for (uint32_t index = 0;; ++index)
        {
            ASSERT_TRUE(garbage.extension<clap_plugin_params_t>(CLAP_EXT_PARAMS)
                            ->get_info(garbage.plugin(), index, &info));
            if (info.id == id)
                break;
        }
        EXPECT_GE(garbage.value(id), info.min_value);
        EXPECT_LE(garbage.value(id), info.max_value);
    }
}

// The fixture was saved by the VST3 component before the record kept the preset name: it loads,
// and saves as the current version with no name, exactly as the VST3 component saves it.
TEST_F(ClapPlugin, ReadsAndWritesTheSameStateBytesAsTheVst3Component)
{
    std::ifstream file(MURMEX_LINUX_STATE_FIXTURE, std::ios::binary);
    const std::vector<uint8_t> written{std::istreambuf_iterator<char>(file),
                                       std::istreambuf_iterator<char>()};
    ASSERT_EQ(written.size(), 166u);
    ASSERT_TRUE(loadState(host, written));
    std::vector<uint8_t> resaved = written;
    // Byte 0 holds the version, which the plug-in writes as 2; the two appended zero bytes are the
    // empty preset name.
    resaved[0] = 2;                      // the version
    resaved.insert(resaved.end(), 2, 0); // an empty preset name
    EXPECT_EQ(savedState(host), resaved);
    // A value stored in the fixture, showing the record was applied and not only accepted.
    EXPECT_EQ(host.value(kDelayLeftId), 375.0);
}
