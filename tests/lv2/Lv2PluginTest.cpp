// SPDX-License-Identifier: GPL-3.0-or-later
// The built MurmexDelay.lv2, instantiated through liblilv by a host of our own: tempo, blocks,
// bypass, state, the UI's messages and independent instances.
#include "tests/lv2/Lv2TestHost.h"

#include "core/CPlugIn.h"
#include "core/ControlCatalogue.h"
#include "core/PlugInCreation.h"
#include "host/lv2/Lv2Protocol.h"
#include "tests/SwitchClick.h"
#include "tools/render/PlugInRenderer.h"
#include "userfiles/PresetBinding.h"
#include "userfiles/PresetReader.h"

#include "lv2/atom/util.h"
#include "lv2/midi/midi.h"
#include "lv2/presets/presets.h"
#include "lv2/time/time.h"
#include "lv2/units/units.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace
{

// Every instance and the reference renderer run at this rate, so frame counts follow from it. One
// second is 48000 frames, and a quarter note at 100 bpm is 0.6 s × 48000 = 28800 frames.
constexpr double kRate = 48000.0;

using Settings = std::vector<std::pair<std::string, double>>;

// Finds the control by searching the catalogue for its exact name. The position it returns is both
// the port's offset past kFirstControlPort and the renderer's control index. An unknown name
// records a non-fatal failure and returns 0, so the test goes on acting on the first control.
uint32_t positionOf(const std::string& name)
{
    for (const ControlDescription& control : ControlCatalogue::controls())
    {
        if (control.name == name)
            return control.position;
    }
    ADD_FAILURE() << "no control named " << name;
    return 0;
}

// The value of a labelled step is minValue plus the label's index in valueLabels; for example,
// minValue 1 with the label at index 3 gives 4.0. A missing label is reported through the EXPECT
// but still returns a value.
double stepLabelled(const std::string& name, const std::string& label)
{
    const ControlDescription& control = ControlCatalogue::controls()[positionOf(name)];
    const auto found = std::find(control.valueLabels.begin(), control.valueLabels.end(), label);
    EXPECT_NE(found, control.valueLabels.end()) << label;
    return control.minValue + static_cast<double>(found - control.valueLabels.begin());
}

// Writes each value straight into the instance's control-port buffer, where the plug-in sees it
// only at the next run. The settings are applied in order, so if a name appears twice the later
// value wins.
void apply(Lv2TestInstance& instance, const Settings& settings)
{
    for (const auto& [name, value] : settings)
        instance.setControl(positionOf(name), static_cast<float>(value));
}

// Holds the channels as separate vectors, which is the layout both the LV2 host and PlugInRenderer
// take.
struct Stereo
{
    std::vector<float> left;
    std::vector<float> right;
};

// The seed makes the noise repeatable, so the engine and the LV2 instance get identical input.
// Samples are uniform in [-0.5, 0.5) over the first third only; 72000 frames give 24000 of noise
// and 48000 of zeros.
Stereo noise(size_t frames, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> sample(-0.5f, 0.5f);
    Stereo signal{std::vector<float>(frames), std::vector<float>(frames)};
    // Noise, then silence for the echoes to ring out.
    for (size_t frame = 0; frame < frames / 3; ++frame)
    {
        signal.left[frame] = sample(random);
        signal.right[frame] = sample(random);
    }
    return signal;
}

// Runs one pass through the instance, with `blocks` cycled as sizes. The output vectors are sized
// to the input by Lv2TestInstance::render.
Stereo render(Lv2TestInstance& instance, const Stereo& input, std::vector<uint32_t> blocks,
              bool inPlace = false)
{
    Stereo output;
    instance.render(input.left, input.right, output.left, output.right, blocks, inPlace);
    return output;
}

// The plug-in object alone, as murmex-render drives it.
Stereo renderEngine(const Settings& settings, const Stereo& input, uint32_t block = 512)
{
    // This is the reference render: same settings, same rate, fixed blocks of `block` frames, with
    // the last block shorter. For example, 72000 frames at 512 make 140 full blocks and one of
    // 320.
    PlugInRenderer renderer;
    RenderSetup setup;
    setup.sampleRate = static_cast<int32_t>(kRate);
    for (const auto& [name, value] : settings)
        setup.controlValues.push_back({positionOf(name), value});
    std::string error;
    // A failed start is only an EXPECT, so processing still runs and the sample comparisons then
    // fail as well.
    EXPECT_TRUE(renderer.start(setup, error)) << error;
    Stereo output{std::vector<float>(input.left.size()), std::vector<float>(input.left.size())};
    for (size_t done = 0; done < input.left.size(); done += block)
    {
        const auto frames = static_cast<int32_t>(std::min<size_t>(block, input.left.size() - done));
        // The pointers are advanced by `done`, so each call sees only the current block. The
        // const_cast exists only to match process's float** parameters.
        float* in[2] = {const_cast<float*>(input.left.data()) + done,
                        const_cast<float*>(input.right.data()) + done};
        float* out[2] = {output.left.data() + done, output.right.data() + done};
        renderer.process(in, out, frames);
    }
    return output;
}

// Keeps a copy of one notification atom, header included. object() reads the bytes as an
// LV2_Atom_Object, which holds only while `bytes` is alive and at least an object header long.
struct Message
{
    LV2_URID otype = 0;
    std::vector<uint8_t> bytes;
    const LV2_Atom_Object& object() const
    {
        return *reinterpret_cast<const LV2_Atom_Object*>(bytes.data());
    }
};

// Keeps the last run's notifications whose object type is `otype`, copying each byte vector. The
// result therefore stays usable after the next run, when collectNotifications clears the
// instance's list.
std::vector<Message> messagesOf(const Lv2TestInstance& instance, LV2_URID otype)
{
    std::vector<Message> found;
    for (const std::vector<uint8_t>& bytes : instance.notifications())
    {
        const auto& object = *reinterpret_cast<const LV2_Atom_Object*>(bytes.data());
        if (bytes.size() >= sizeof(LV2_Atom_Object) && object.body.otype == otype)
            found.push_back({otype, bytes});
    }
    return found;
}

// A spread of settings: whole numbers, fractions, lists, switches and the modulation.
const Settings kSpread{
    {"Delay Left", 333.0}, {"Link Delay", 0.0},     {"Delay Right", 517.0}, {"FB Left", 61.5},
    {"High Cut", 4321.0},  {"Diffusion", 30.0},     {"Output Mode", 2.0},   {"Mod Power", 1.0},
    {"Mod Effect", 4.0},   {"Mod Intensity", 40.0}, {"Mod Depth", 70.0},    {"Mod Rate", 0.37},
    {"Ducking", 20.0},     {"Overdrive", 15.0},
};

// Each test gets its own Lv2TestHost, so the lilv world and the bundle load once per test. SetUp
// stops the test when the plug-in URI is not in the bundle.
class Lv2Plugin : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_NE(host.plugin(), nullptr) << "bundle not found"; }

    // Passing false leaves the events and notify ports unconnected, which the Turtle allows as
    // connectionOptional. An invalid instance is only an EXPECT failure and is still returned.
    std::unique_ptr<Lv2TestInstance> instantiate(bool connectAtomPorts = true)
    {
        auto instance = std::make_unique<Lv2TestInstance>(
            host, Lv2TestInstance::Options{kRate, connectAtomPorts});
        EXPECT_TRUE(instance->valid());
        return instance;
    }

    // Instances made in a test body are locals, so they are destroyed before this member, and the
    // lilv world outlives them.
    Lv2TestHost host;
};

} // namespace

// The generated Turtle as a host reads it: every control with the catalogue's name, range,
// kind, list items or note labels; the units where the catalogue has one; the fixed ports.
TEST_F(Lv2Plugin, TheTurtleDescribesEachControlAsTheCatalogueDoes)
{
    LilvWorld* world = host.lilvWorld();
    const LilvPlugin* plugin = host.plugin();
    const auto node = [&](const char* uri) { return lilv_new_uri(world, uri); };
    LilvNode* integer = node(LV2_CORE__integer);
    LilvNode* toggled = node(LV2_CORE__toggled);
    LilvNode* enumeration = node(LV2_CORE__enumeration);
    LilvNode* unit = node(LV2_UNITS__unit);
    // The range arrays are indexed by port index, and the controls sit at kFirstControlPort +
    // position. The ASSERT checks that the ports after the fixed ones are exactly the catalogue's
    // controls.
    std::vector<float> minimum(lilv_plugin_get_num_ports(plugin));
    std::vector<float> maximum(minimum.size());
    std::vector<float> defaults(minimum.size());
    lilv_plugin_get_port_ranges_float(plugin, minimum.data(), maximum.data(), defaults.data());
    ASSERT_EQ(minimum.size(), Lv2Protocol::kFirstControlPort + ControlCatalogue::controls().size());
    for (const ControlDescription& control : ControlCatalogue::controls())
    {
        const uint32_t index = Lv2Protocol::kFirstControlPort + control.position;
        const LilvPort* port = lilv_plugin_get_port_by_index(plugin, index);
        LilvNode* name = lilv_port_get_name(plugin, port);
        EXPECT_STREQ(lilv_node_as_string(name), control.name.c_str());
        lilv_node_free(name);
        EXPECT_EQ(minimum[index], static_cast<float>(control.minValue)) << control.name;
        EXPECT_EQ(maximum[index], static_cast<float>(control.maxValue)) << control.name;
        EXPECT_EQ(defaults[index], static_cast<float>(control.defaultValue)) << control.name;
        // Lists and note values (each step named) are chosen from their names.
        const bool enumerated =
            (control.kind == ControlValueKind::enumeration && !control.isSwitch) ||
            !control.valueLabels.empty();
        // A switch must be toggled. A list that is not a switch, and any control with value
        // labels, must be an enumeration. All three kinds, along with integer controls, must carry
        // lv2:integer.
        EXPECT_EQ(lilv_port_has_property(plugin, port, toggled), control.isSwitch) << control.name;
        EXPECT_EQ(lilv_port_has_property(plugin, port, enumeration), enumerated) << control.name;
        EXPECT_EQ(lilv_port_has_property(plugin, port, integer),
                  control.kind == ControlValueKind::integer || enumerated || control.isSwitch)
            << control.name;
        // Sets the expected scale points: none for a switch, otherwise `items` when present,
        // otherwise `valueLabels`.
        const std::vector<std::string>& labels =
            control.isSwitch ? std::vector<std::string>{}
                             : (control.items.empty() ? control.valueLabels : control.items);
        std::vector<std::pair<float, std::string>> points;
        LilvScalePoints* scalePoints = lilv_port_get_scale_points(plugin, port);
        LILV_FOREACH(scale_points, iterator, scalePoints)
        {
            const LilvScalePoint* point = lilv_scale_points_get(scalePoints, iterator);
            points.emplace_back(lilv_node_as_float(lilv_scale_point_get_value(point)),
                                lilv_node_as_string(lilv_scale_point_get_label(point)));
        }
        lilv_scale_points_free(scalePoints);
        // Sorting by value makes the comparison independent of the order lilv yields the points
        // in.
        std::sort(points.begin(), points.end());
        ASSERT_EQ(points.size(), labels.size()) << control.name;
        for (size_t step = 0; step < labels.size(); ++step)
        {
            // Step i must sit at minValue + i; for example, minValue 1 with three labels gives
            // points 1, 2 and 3.
            EXPECT_EQ(points[step].first, static_cast<float>(control.minValue + step));
            EXPECT_EQ(points[step].second, labels[step]) << control.name;
        }
    }
    // A nullptr entry means the port must carry no units:unit at all.
    const std::pair<const char*, const char*> units[] = {
        {"Delay Left", LV2_UNITS__ms}, {"Delay Right", LV2_UNITS__ms}, {"High Cut", LV2_UNITS__hz},
        {"FB Left", LV2_UNITS__pc},    {"Sleep", LV2_UNITS__db},       {"Input Gain", nullptr},
        {"Output Mode", nullptr},
    };
    for (const auto& [name, expected] : units)
    {
        const LilvPort* port = lilv_plugin_get_port_by_index(
            plugin, Lv2Protocol::kFirstControlPort + positionOf(name));
        LilvNodes* found = lilv_port_get_value(plugin, port, unit);
        // lilv_port_get_value can give null when the port has no unit, so the first node is read
        // only when a collection came back.
        const LilvNode* first = found ? lilv_nodes_get_first(found) : nullptr;
        EXPECT_STREQ(first ? lilv_node_as_uri(first) : nullptr, expected) << name;
        lilv_nodes_free(found);
    }

    // Both atom ports must be optional, which is what lets instances built with connectAtomPorts
    // false still run. The events port must also accept time positions and MIDI.
    LilvNode* optional = node(LV2_CORE__connectionOptional);
    const LilvPort* events = lilv_plugin_get_port_by_index(plugin, Lv2Protocol::kEvents);
    const LilvPort* notify = lilv_plugin_get_port_by_index(plugin, Lv2Protocol::kNotify);
    EXPECT_TRUE(lilv_port_has_property(plugin, events, optional));
    EXPECT_TRUE(lilv_port_has_property(plugin, notify, optional));
    for (const char* type : {LV2_TIME__Position, LV2_MIDI__MidiEvent})
    {
        LilvNode* supported = node(type);
        EXPECT_TRUE(lilv_port_supports_event(plugin, events, supported)) << type;
        lilv_node_free(supported);
    }
    // The port designated lv2:enabled must be kEnabled, the port Lv2TestInstance ties to
    // enabledPort.
    LilvNode* enabled = node(LV2_CORE__enabled);
    LilvNode* inputClass = node(LV2_CORE__InputPort);
    const LilvPort* designated = lilv_plugin_get_port_by_designation(plugin, inputClass, enabled);
    ASSERT_NE(designated, nullptr);
    EXPECT_EQ(lilv_port_get_index(plugin, designated), uint32_t{Lv2Protocol::kEnabled});
    // Every node made with `node` is owned by this test and freed here; `supported` is freed
    // inside its own loop.
    for (LilvNode* made : {integer, toggled, enumeration, unit, optional, enabled, inputClass})
        lilv_node_free(made);
}

TEST_F(Lv2Plugin, ASyncedDelayFollowsTheHostTempo)
{
    // A fresh instance per tempo ensures no glide from an earlier tempo is still under way.
    for (const double bpm : {60.0, 100.0, 150.0})
    {
        auto instance = instantiate();
        apply(*instance, {{"Sync Left", 1.0},
                          {"Delay L Synced", stepLabelled("Delay L Synced", "1/4")},
                          {"FB Left", 0.0},
                          {"Dry / Wet", 100.0}});
        // The position is queued at frame 0 with speed 1 and reaches the plug-in in the first
        // block of the runSilence that follows.
        instance->queuePosition(bpm, 1.0, 0);
        // The delay glides to its new time before the impulse goes in.
        instance->runSilence(static_cast<uint32_t>(kRate));
        // The buffer is 1.5 s long, so even the 60 bpm echo at 48000 frames lands inside its 72000
        // frames.
        Stereo impulse{std::vector<float>(static_cast<size_t>(kRate * 1.5)),
                       std::vector<float>(static_cast<size_t>(kRate * 1.5))};
        impulse.left[0] = impulse.right[0] = 1.0f;
        const Stereo output = render(*instance, impulse, {256});
        // With feedback 0 and a fully wet mix, the loudest left sample is the single echo, and its
        // index is the delay in frames.
        const auto loudest =
            std::max_element(output.left.begin(), output.left.end(),
                             [](float a, float b) { return std::fabs(a) < std::fabs(b); });
        // At 100 bpm a beat is 0.6 × 48000 = 28800 frames, and the echo must fall within 3 frames
        // of it. The amplitude check then rules out a faint stray peak.
        const double beatFrames = 60.0 / bpm * kRate;
        EXPECT_NEAR(static_cast<double>(loudest - output.left.begin()), beatFrames, 3.0)
            << bpm << " bpm";
        EXPECT_GT(std::fabs(*loudest), 0.2f);
    }
}

// Events split blocks, blocks of any size (none at all included) and buffers shared between
// input and output: the samples are the plug-in object's own.
TEST_F(Lv2Plugin, AnyBlockingGivesTheSamplesOfThePlugInObject)
{
    // The input is 72000 frames from seed 7. The expected output is the engine's own 512-frame
    // rendering of it.
    const Stereo input = noise(static_cast<size_t>(kRate * 1.5), 7);
    const Stereo expected = renderEngine(kSpread, input);
    struct Case
    {
        std::vector<uint32_t> blocks;
        bool inPlace;
        bool atomPorts;
        bool midiEvents;
    };
    // Each list of sizes repeats until the input is used up. A 0 entry runs the plug-in for zero
    // frames without advancing, so {7, 0, 250, 1} runs 7, 0, 250, 1, 7, ... frames.
    const Case cases[] = {
        {{4096}, false, true, false},       {{1}, false, false, false},
        {{7, 0, 250, 1}, true, true, true}, {{512}, true, false, false},
        {{33, 4096, 0}, false, true, true},
    };
    for (const Case& blocking : cases)
    {
        auto instance = instantiate(blocking.atomPorts);
        apply(*instance, kSpread);
        Stereo output;
        if (blocking.midiEvents)
        {
            // Notes and a controller no control listens to: the events split the blocks and
            // leave the sound alone.
            instance->queueMidi(0x90, 60, 100);
            instance->queueMidi(0xB0, 20, 64);
        }
        output = render(*instance, input, blocking.blocks, blocking.inPlace);
        ::testing::Message name;
        name << "first block " << blocking.blocks.front() << (blocking.inPlace ? " in place" : "")
             << (blocking.atomPorts ? "" : " without atom ports");
        ASSERT_EQ(output.left.size(), expected.left.size());
        // The ASSERT stops at the first frame that differs by more than 1e-6, naming the case and
        // the frame.
        for (size_t frame = 0; frame < expected.left.size(); ++frame)
        {
            ASSERT_NEAR(output.left[frame], expected.left[frame], 1e-6f) << name << " @" << frame;
            ASSERT_NEAR(output.right[frame], expected.right[frame], 1e-6f) << name << " @" << frame;
        }
    }
}

// A sine against its own echo half a period late: a hard switch between them would jump by
// up to twice the amplitude.
TEST_F(Lv2Plugin, TheEnabledPortBypassesWithoutAClick)
{
    auto instance = instantiate();
    apply(*instance, {{"Delay Left", 300.0}, {"FB Left", 0.0}, {"Dry / Wet", 100.0}});
    // The switches fall where the sine is near its peak.
    const size_t segment = static_cast<size_t>(kRate / 2) + 22;
    Stereo sine{SwitchClick::sine(segment * 3, kRate / 555.0), {}};
    sine.right = sine.left;
    // The largest step of the dry sine over the first segment is the yardstick the output's steps
    // are measured against.
    const float sineStep = SwitchClick::largestStep(sine.left, 0, segment);

    std::vector<float> out;
    // The three segments run enabled, bypassed and enabled again. setEnabled comes before each
    // segment's render, so every switch lands exactly on a segment boundary.
    for (const bool enabled : {true, false, true})
    {
        instance->setEnabled(enabled);
        const size_t begin = out.size();
        // `begin` is the number of frames already rendered, so each part continues the sine where
        // the previous one stopped.
        Stereo part{{sine.left.begin() + begin, sine.left.begin() + begin + segment}, {}};
        part.right = part.left;
        const Stereo output = render(*instance, part, {128});
        out.insert(out.end(), output.left.begin(), output.left.end());
    }
    // The echo has set in well before the first switch.
    EXPECT_GT(SwitchClick::largestStep(out, segment - 4800, segment), sineStep * 0.5f);
    // From the middle of the first segment to the end, no step may exceed 1.5 times the sine's
    // own. A hard switch to the half-period-late echo would come close to twice.
    EXPECT_LT(SwitchClick::largestStep(out, segment / 2, out.size()), sineStep * 1.5f);
    // Once the fade is over, bypassing passes the input as it is; the echoes go on underneath,
    // so that enabling again fades into a delay line that kept up.
    const size_t settled = segment + static_cast<size_t>(kRate * 0.02);
    EXPECT_TRUE(
        std::equal(out.begin() + settled, out.begin() + 2 * segment, sine.left.begin() + settled));
}

TEST_F(Lv2Plugin, TheStateCarriesTheValuesAndThePresetNameIntoANewInstance)
{
    // The name contains multi-byte UTF-8, so the text has to survive the state chunk byte for
    // byte.
    const std::string name = "Late Night \xE2\x80\x94 Dub";
    auto original = instantiate();
    apply(*original, kSpread);
    original->queueEditorState(name);
    original->queueJoystick(0.25f, 0.875f);
    // This run delivers the queued editor state and joystick, so the save that follows already
    // includes them.
    original->runSilence(64);
    const auto saved = original->save();
    // The whole state is one property: key kStateRecord, typed atom:Chunk and flagged both POD and
    // portable.
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].key, host.map(Lv2Protocol::kStateRecord));
    EXPECT_EQ(saved[0].type, host.map(LV2_ATOM__Chunk));
    EXPECT_EQ(saved[0].flags & (LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE),
              uint32_t{LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE});

    // The new instance's ports still hold the defaults: the restore stands against them.
    auto restored = instantiate();
    // The restore's effect on the editor shows up as an editor-state notification during the
    // following run.
    EXPECT_EQ(restored->restore(saved[0]), LV2_STATE_SUCCESS);
    restored->runSilence(64);
    const auto editorState = messagesOf(*restored, host.map(Lv2Protocol::kEditorState));
    ASSERT_EQ(editorState.size(), 1u);
    const LV2_Atom* presetName = nullptr;
    lv2_atom_object_get(&editorState[0].object(), host.map(Lv2Protocol::kPresetName), &presetName,
                        0);
    ASSERT_NE(presetName, nullptr);
    EXPECT_EQ(std::string(static_cast<const char*>(LV2_ATOM_BODY_CONST(presetName))), name);
    const auto savedAgain = restored->save();
    ASSERT_EQ(savedAgain.size(), 1u);
    // Getting the same chunk back byte for byte shows the restore took in everything the save
    // wrote, joystick included.
    EXPECT_EQ(savedAgain[0].value, saved[0].value);

    const Stereo input = noise(static_cast<size_t>(kRate), 3);
    // Both instances have run 64 silent frames, so identical input must give identical left
    // samples.
    EXPECT_EQ(render(*restored, input, {512}).left, render(*original, input, {512}).left);
}

// A session as lilv writes it to disk (the port values and the state record, as Turtle) and
// reads it back into a new instance.
TEST_F(Lv2Plugin, ASessionSavedToDiskComesBackWhole)
{
    auto original = instantiate();
    apply(*original, kSpread);
    original->queueEditorState("Session Name");
    original->runSilence(64);
    LilvState* session = original->sessionState();
    ASSERT_NE(session, nullptr);
    // The folder name includes the process id, so concurrent runs never share a folder; it is
    // removed once the state has been loaded.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("murmex-lv2-session-" + std::to_string(getpid()));
    // lilv_state_save returns 0 on success; it writes the port values and the state record as
    // Turtle.
    ASSERT_EQ(lilv_state_save(host.lilvWorld(), host.uridMap(), host.uridUnmap(), session, nullptr,
                              folder.c_str(), "session.ttl"),
              0);
    lilv_state_free(session);
    LilvState* loaded = lilv_state_new_from_file(host.lilvWorld(), host.uridMap(), nullptr,
                                                 (folder / "session.ttl").c_str());
    ASSERT_NE(loaded, nullptr);

    auto restored = instantiate();
    // restoreSession writes the port values through controlPort and passes the record to the
    // plug-in's state restore.
    restored->restoreSession(*loaded);
    lilv_state_free(loaded);
    std::filesystem::remove_all(folder);
    restored->runSilence(64);
    // The control ports and the state chunk must both match the instance the session was taken
    // from.
    EXPECT_EQ(restored->controlValues(), original->controlValues());
    EXPECT_EQ(restored->save().at(0).value, original->save().at(0).value);
}

TEST_F(Lv2Plugin, DamagedOrForeignStateLeavesAWorkingInstance)
{
    auto source = instantiate();
    apply(*source, kSpread);
    source->runSilence(16);
    // A valid record comes from an instance set to kSpread. The damaged copies are: half its
    // bytes, no bytes at all, and the right bytes labelled as an atom:String.
    const Lv2TestInstance::SavedProperty record = source->save().at(0);
    Lv2TestInstance::SavedProperty truncated = record;
    truncated.value.resize(record.value.size() / 2);
    Lv2TestInstance::SavedProperty empty = record;
    empty.value.clear();
    Lv2TestInstance::SavedProperty foreign = record;
    foreign.type = host.map(LV2_ATOM__String);
    struct Case
    {
        const char* name;
        const Lv2TestInstance::SavedProperty& property;
        bool present;
        LV2_State_Status status;
        bool keepsValues;
    };
    // "missing" passes present=false, so retrieve returns null for the key. Only for the truncated
    // record is the instance allowed to change its values.
    const Case cases[] = {
        {"missing", record, false, LV2_STATE_ERR_NO_PROPERTY, true},
        {"foreign type", foreign, true, LV2_STATE_ERR_BAD_TYPE, true},
        {"empty", empty, true, LV2_STATE_ERR_UNKNOWN, true},
        {"truncated", truncated, true, LV2_STATE_ERR_UNKNOWN, false},
    };
    for (const Case& damaged : cases)
    {
        auto instance = instantiate();
        apply(*instance, {{"Delay Left", 120.0}, {"Dry / Wet", 80.0}});
        instance->runSilence(16);
        // This is the state to compare against after the failed restore, for the cases that must
        // keep their values.
        const auto before = instance->save().at(0).value;
        EXPECT_EQ(instance->restore(damaged.property, damaged.present), damaged.status)
            << damaged.name;
        // Whatever the restore left behind, the instance must still produce finite samples for
        // fresh noise.
        const Stereo output = render(*instance, noise(4096, 5), {512});
        EXPECT_TRUE(std::all_of(output.left.begin(), output.left.end(),
                                [](float sample) { return std::isfinite(sample); }))
            << damaged.name;
        if (damaged.keepsValues)
        {
            EXPECT_EQ(instance->save().at(0).value, before) << damaged.name;
        }
    }
}

TEST_F(Lv2Plugin, TheEditorHearsItsStateAndAFeedAboutThirtyTimesASecond)
{
    auto instance = instantiate();
    const uint32_t block = 256;
    // 48000 / 256 = 187.5, which truncates to 187 blocks, or about 0.997 s.
    const auto secondOfBlocks = static_cast<size_t>(kRate / block);
    const LV2_URID feed = host.map(Lv2Protocol::kEditorFeed);
    // Notifications are read after every block, since each run replaces them. Every feed must
    // carry an LFO phase. lastTempo follows the latest feed and is cleared when a feed has no
    // tempo.
    auto countFeeds = [&](std::optional<double>& lastTempo)
    {
        size_t feeds = 0;
        for (size_t run = 0; run < secondOfBlocks; ++run)
        {
            instance->runSilence(block);
            for (const Message& message : messagesOf(*instance, feed))
            {
                ++feeds;
                const LV2_Atom* phase = nullptr;
                const LV2_Atom* tempo = nullptr;
                lv2_atom_object_get(&message.object(), host.map(Lv2Protocol::kLfoPhase), &phase,
                                    host.map(Lv2Protocol::kTempo), &tempo, 0);
                EXPECT_NE(phase, nullptr);
                lastTempo.reset();
                if (tempo)
                    lastTempo = reinterpret_cast<const LV2_Atom_Double*>(tempo)->body;
            }
        }
        return feeds;
    };
    std::optional<double> tempo;
    // Before any hello, a full second of blocks must produce no feed at all.
    EXPECT_EQ(countFeeds(tempo), 0u) << "nothing before the editor says hello";

    // The hello is answered in the same block with exactly one editor-state message.
    instance->queueEditorHello();
    instance->runSilence(block);
    EXPECT_EQ(messagesOf(*instance, host.map(Lv2Protocol::kEditorState)).size(), 1u);
    const size_t feeds = countFeeds(tempo);
    // About 30 feeds per second is expected, with a tolerance of two either way.
    EXPECT_GE(feeds, 28u);
    EXPECT_LE(feeds, 32u);
    EXPECT_FALSE(tempo.has_value()) << "no tempo before the host gives one";

    // 133 is exact in the float queuePosition writes, so the double the feed carries compares
    // equal.
    instance->queuePosition(133.0, 1.0, 0);
    countFeeds(tempo);
    ASSERT_TRUE(tempo.has_value());
    EXPECT_DOUBLE_EQ(*tempo, 133.0);
}

TEST_F(Lv2Plugin, TwoInstancesKeepTheirOwnSettings)
{
    const Settings shortDelay{{"Delay Left", 100.0}, {"Link Delay", 1.0}, {"Dry / Wet", 70.0}};
    const Settings longDelay{{"Delay Left", 500.0}, {"Link Delay", 1.0}, {"FB Left", 80.0}};
    auto first = instantiate();
    auto second = instantiate();
    apply(*first, shortDelay);
    apply(*second, longDelay);
    const Stereo input = noise(static_cast<size_t>(kRate), 11);
    Stereo firstOut;
    Stereo secondOut;
    // The 48000 frames go out in 48 blocks of 1000, alternating between the two instances. Any
    // state the instances shared would show up as output that differs from the separate engine
    // runs.
    const uint32_t block = 1000;
    for (size_t done = 0; done < input.left.size(); done += block)
    {
        const Stereo part{{input.left.begin() + done, input.left.begin() + done + block},
                          {input.right.begin() + done, input.right.begin() + done + block}};
        for (auto [instance, out] : {std::pair{first.get(), &firstOut}, {second.get(), &secondOut}})
        {
            const Stereo rendered = render(*instance, part, {block});
            out->left.insert(out->left.end(), rendered.left.begin(), rendered.left.end());
        }
    }
    // The engine renders in 512-frame blocks, so the exact match also shows the 1000-frame
    // blocking changes nothing.
    EXPECT_EQ(firstOut.left, renderEngine(shortDelay, input).left);
    EXPECT_EQ(secondOut.left, renderEngine(longDelay, input).left);
}

// Each factory preset as a host loads it (its port values) holds the values its preset file
// gives the plug-in object, and its state names it for the editor.
TEST_F(Lv2Plugin, TheFactoryPresetsHoldTheirFilesValues)
{
    LilvWorld* world = host.lilvWorld();
    LilvNode* presetClass = lilv_new_uri(world, LV2_PRESETS__Preset);
    // These are the presets the bundle relates to the plug-in; exactly 10 are expected.
    LilvNodes* presets = lilv_plugin_get_related(host.plugin(), presetClass);
    EXPECT_EQ(lilv_nodes_size(presets), 10u);
    LILV_FOREACH(nodes, iterator, presets)
    {
        const LilvNode* preset = lilv_nodes_get(presets, iterator);
        lilv_world_load_resource(world, preset);
        LilvState* state = lilv_state_new_from_world(world, host.uridMap(), preset);
        ASSERT_NE(state, nullptr) << lilv_node_as_uri(preset);
        const std::string label = lilv_state_get_label(state);
        // The preset's label names its text file in the factory-presets folder.
        const PresetReadResult file =
            PresetReader::readFile(std::string(MURMEX_FACTORY_PRESETS) + "/" + label + ".txt");
        ASSERT_EQ(file.status, PresetReadStatus::ok) << label;
        // This is the reference: a plug-in object with the preset file applied through
        // PresetBinding.
        std::unique_ptr<CPlugIn> reference(createPlugIn());
        reference->initialize();
        PresetBinding::apply(*reference, file.preset);

        struct Target
        {
            const LilvPlugin* plugin;
            LilvWorld* world;
            std::vector<std::optional<float>> values;
        } target{host.plugin(), world, std::vector<std::optional<float>>(reference->controlCount)};
        lilv_state_emit_port_values(
            state,
            [](const char* symbol, void* data, const void* value, uint32_t, uint32_t)
            {
                auto& into = *static_cast<Target*>(data);
                LilvNode* symbolNode = lilv_new_string(into.world, symbol);
                const LilvPort* port = lilv_plugin_get_port_by_symbol(into.plugin, symbolNode);
                lilv_node_free(symbolNode);
                ASSERT_NE(port, nullptr) << symbol;
                into.values.at(lilv_port_get_index(into.plugin, port) -
                               Lv2Protocol::kFirstControlPort) = *static_cast<const float*>(value);
            },
            &target);
        for (uint32_t position = 0; position < reference->controlCount; ++position)
        {
            ASSERT_TRUE(target.values[position].has_value()) << label << " " << position;
            EXPECT_EQ(*target.values[position], reference->getControlValue(position))
                << label << ": " << ControlCatalogue::controls()[position].name;
        }
        auto instance = instantiate();
        // After the restore, the next run's editor state must name the preset by its label.
        instance->restoreSession(*state);
        instance->runSilence(64);
        const auto editorState = messagesOf(*instance, host.map(Lv2Protocol::kEditorState));
        ASSERT_EQ(editorState.size(), 1u) << label;
        const LV2_Atom* presetName = nullptr;
        lv2_atom_object_get(&editorState[0].object(), host.map(Lv2Protocol::kPresetName),
                            &presetName, 0);
        ASSERT_NE(presetName, nullptr) << label;
        EXPECT_EQ(std::string(static_cast<const char*>(LV2_ATOM_BODY_CONST(presetName))), label);
        lilv_state_free(state);
    }
    lilv_nodes_free(presets);
    lilv_node_free(presetClass);
}
