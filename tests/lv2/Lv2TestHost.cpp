// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/lv2/Lv2TestHost.h"

#include "host/lv2/Lv2Protocol.h"

#include "lv2/atom/util.h"
#include "lv2/midi/midi.h"
#include "lv2/time/time.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace
{

// Each atom port has a 64 KiB buffer, held as 65536 / 8 = 8192 uint64_t values so the atoms start
// 8-byte aligned.
constexpr size_t kAtomBufferBytes = 65536;

// NodePointer frees the nodes the constructor makes once they are no longer needed.
struct LilvNodeDeleter
{
    void operator()(LilvNode* node) const { lilv_node_free(node); }
};
using NodePointer = std::unique_ptr<LilvNode, LilvNodeDeleter>;

} // namespace

// Loads the bundle from its directory URI, with the trailing slash, and looks the plug-in up by
// URI, leaving `found` null when it is absent. The only feature is urid:map. mapEntry and
// featureList are members, so the pointers handed to instances stay valid.
Lv2TestHost::Lv2TestHost() : world(lilv_world_new())
{
    const NodePointer bundle(
        lilv_new_uri(world, (std::string("file://") + MURMEX_LV2_BUNDLE_DIR + "/").c_str()));
    lilv_world_load_bundle(world, bundle.get());
    const NodePointer uri(lilv_new_uri(world, Lv2Protocol::kPluginUri));
    found = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world), uri.get());
    mapEntry = {LV2_URID__map, urids.mapFeature()};
    featureList = {&mapEntry, nullptr};
}

// Frees the lilv world. Instances built from it must already be gone, which holds for the
// fixture's locals.
Lv2TestHost::~Lv2TestHost()
{
    lilv_world_free(world);
}

// If the plug-in is missing or instantiation fails, `instance` stays null and the rest is skipped.
// Control ports start at the Turtle defaults, while audio ports are connected per block in render.
Lv2TestInstance::Lv2TestInstance(Lv2TestHost& testHost, Options options)
    : host(testHost), eventsBuffer(kAtomBufferBytes / sizeof(uint64_t)),
      notifyBuffer(kAtomBufferBytes / sizeof(uint64_t))
{
    if (!host.plugin())
        return;
    instance = lilv_plugin_instantiate(host.plugin(), options.sampleRate, host.features());
    if (!instance)
        return;
    const uint32_t portCount = lilv_plugin_get_num_ports(host.plugin());
    std::vector<float> defaults(portCount);
    lilv_plugin_get_port_ranges_float(host.plugin(), nullptr, nullptr, defaults.data());
    // The control ports point into `controls`, so it must never be resized after this; setControl
    // only writes through at().
    controls.assign(defaults.begin() + Lv2Protocol::kFirstControlPort, defaults.end());
    for (uint32_t position = 0; position < controls.size(); ++position)
        lilv_instance_connect_port(instance, Lv2Protocol::kFirstControlPort + position,
                                   &controls[position]);
    lilv_instance_connect_port(instance, Lv2Protocol::kEnabled, &enabledPort);
    lv2_atom_forge_init(&forge, host.uridMap());
    // Without these connections the forge still writes to eventsBuffer, but the plug-in is not
    // handed it.
    if (options.connectAtomPorts)
    {
        lilv_instance_connect_port(instance, Lv2Protocol::kEvents, eventsBuffer.data());
        lilv_instance_connect_port(instance, Lv2Protocol::kNotify, notifyBuffer.data());
    }
    // Opens the first sequence, so events can be queued before the first run.
    beginEvents();
    state = static_cast<const LV2_State_Interface*>(
        lilv_instance_get_extension_data(instance, LV2_STATE__interface));
}

// Deactivates only when run has activated the instance.
Lv2TestInstance::~Lv2TestInstance()
{
    if (!instance)
        return;
    if (active)
        lilv_instance_deactivate(instance);
    lilv_instance_free(instance);
}

void Lv2TestInstance::setControl(uint32_t position, float value)
{
    controls.at(position) = value;
}

// Points the forge back at the start of the events buffer and opens a sequence with unit 0. Events
// queued afterwards are appended to it until run closes it.
void Lv2TestInstance::beginEvents()
{
    lv2_atom_forge_set_buffer(&forge, reinterpret_cast<uint8_t*>(eventsBuffer.data()),
                              kAtomBufferBytes);
    lv2_atom_forge_sequence_head(&forge, &sequenceFrame, 0);
}

// Queues, at frame `at`, a time:Position object carrying bpm and speed as floats and the transport
// frame as a long.
void Lv2TestInstance::queuePosition(double bpm, double speed, int64_t frame, uint32_t at)
{
    LV2_Atom_Forge_Frame object;
    lv2_atom_forge_frame_time(&forge, at);
    lv2_atom_forge_object(&forge, &object, 0, host.map(LV2_TIME__Position));
    lv2_atom_forge_key(&forge, host.map(LV2_TIME__beatsPerMinute));
    lv2_atom_forge_float(&forge, static_cast<float>(bpm));
    lv2_atom_forge_key(&forge, host.map(LV2_TIME__speed));
    lv2_atom_forge_float(&forge, static_cast<float>(speed));
    lv2_atom_forge_key(&forge, host.map(LV2_TIME__frame));
    lv2_atom_forge_long(&forge, frame);
    lv2_atom_forge_pop(&forge, &object);
}

// Queues, at frame `at`, a raw three-byte MIDI message wrapped as a midi:MidiEvent atom.
void Lv2TestInstance::queueMidi(uint8_t status, uint8_t data1, uint8_t data2, uint32_t at)
{
    const uint8_t message[3] = {status, data1, data2};
    lv2_atom_forge_frame_time(&forge, at);
    lv2_atom_forge_atom(&forge, sizeof message, host.map(LV2_MIDI__MidiEvent));
    lv2_atom_forge_write(&forge, message, sizeof message);
}

// Queues an empty editor-hello object; the tests expect it to start the state reply and the feed.
void Lv2TestInstance::queueEditorHello(uint32_t at)
{
    LV2_Atom_Forge_Frame object;
    lv2_atom_forge_frame_time(&forge, at);
    lv2_atom_forge_object(&forge, &object, 0, host.map(Lv2Protocol::kEditorHello));
    lv2_atom_forge_pop(&forge, &object);
}

void Lv2TestInstance::queueEditorState(const std::string& presetName, uint32_t at)
{
    LV2_Atom_Forge_Frame object;
    lv2_atom_forge_frame_time(&forge, at);
    lv2_atom_forge_object(&forge, &object, 0, host.map(Lv2Protocol::kEditorState));
    lv2_atom_forge_key(&forge, host.map(Lv2Protocol::kPresetName));
    lv2_atom_forge_string(&forge, presetName.c_str(), static_cast<uint32_t>(presetName.size()));
    lv2_atom_forge_pop(&forge, &object);
}

// The joystick travels in an editor-state object under the X and Y keys.
void Lv2TestInstance::queueJoystick(float x, float y, uint32_t at)
{
    LV2_Atom_Forge_Frame object;
    lv2_atom_forge_frame_time(&forge, at);
    lv2_atom_forge_object(&forge, &object, 0, host.map(Lv2Protocol::kEditorState));
    lv2_atom_forge_key(&forge, host.map(Lv2Protocol::kJoystickX));
    lv2_atom_forge_float(&forge, x);
    lv2_atom_forge_key(&forge, host.map(Lv2Protocol::kJoystickY));
    lv2_atom_forge_float(&forge, y);
    lv2_atom_forge_pop(&forge, &object);
}

void Lv2TestInstance::run(uint32_t frames)
{
    // Like most hosts, activation waits for the first block, with the ports set.
    if (!active)
        lilv_instance_activate(instance);
    active = true;
    // Closing the frame sets the sequence's size to cover every event queued since beginEvents.
    lv2_atom_forge_pop(&forge, &sequenceFrame);
    auto* notify = reinterpret_cast<LV2_Atom_Sequence*>(notifyBuffer.data());
    // The notify header has type 0 and its size set to the space available, leaving the plug-in to
    // fill in a sequence of its own.
    notify->atom.type = 0;
    notify->atom.size = static_cast<uint32_t>(kAtomBufferBytes - sizeof(LV2_Atom));
    lilv_instance_run(instance, frames);
    // Notifications are collected before the buffer is reused, and a new sequence is then opened
    // for the next block.
    collectNotifications();
    beginEvents();
}

// Leaves the list empty unless the plug-in wrote a Sequence. Otherwise each event body is copied
// with its atom header.
void Lv2TestInstance::collectNotifications()
{
    sent.clear();
    const auto* notify = reinterpret_cast<const LV2_Atom_Sequence*>(notifyBuffer.data());
    if (notify->atom.type != host.map(LV2_ATOM__Sequence))
        return;
    LV2_ATOM_SEQUENCE_FOREACH(notify, event)
    {
        const auto* bytes = reinterpret_cast<const uint8_t*>(&event->body);
        sent.emplace_back(bytes, bytes + sizeof(LV2_Atom) + event->body.size);
    }
}

// Sizes cycle through blockSizes, and a 0 entry runs zero frames without advancing. blockBuffers 0
// and 1 are inputs and 2 and 3 are outputs; in place, the output ports share 0 and 1.
void Lv2TestInstance::render(const std::vector<float>& left, const std::vector<float>& right,
                             std::vector<float>& outLeft, std::vector<float>& outRight,
                             const std::vector<uint32_t>& blockSizes, bool inPlace)
{
    outLeft.assign(left.size(), 0.0f);
    outRight.assign(right.size(), 0.0f);
    size_t done = 0;
    for (size_t block = 0; done < left.size(); ++block)
    {
        const auto frames = static_cast<uint32_t>(
            std::min<size_t>(blockSizes[block % blockSizes.size()], left.size() - done));
        // Buffers of the block's own size, so that reading or writing past it shows up under
        // the address sanitizer.
        for (auto& buffer : blockBuffers)
            buffer.assign(frames, 0.0f);
        std::copy_n(left.begin() + done, frames, blockBuffers[0].begin());
        std::copy_n(right.begin() + done, frames, blockBuffers[1].begin());
        const size_t outputBuffer = inPlace ? 0 : 2;
        for (uint32_t port = 0; port < 4; ++port)
            lilv_instance_connect_port(
                instance, port, blockBuffers[port < 2 ? port : outputBuffer + port - 2].data());
        run(frames);
        std::copy_n(blockBuffers[outputBuffer].begin(), frames, outLeft.begin() + done);
        std::copy_n(blockBuffers[outputBuffer + 1].begin(), frames, outRight.begin() + done);
        done += frames;
    }
}

// With frames 0 the render loop never runs, so the ports are connected here and a single
// zero-frame block is run.
void Lv2TestInstance::runSilence(uint32_t frames)
{
    std::vector<float> silence(frames), outLeft, outRight;
    render(silence, silence, outLeft, outRight, {std::max<uint32_t>(frames, 1)});
    if (frames == 0)
    {
        for (uint32_t port = 0; port < 4; ++port)
            lilv_instance_connect_port(instance, port, blockBuffers[port].data());
        run(0);
    }
}

// Collects every property the plug-in stores. A failed save, or a plug-in with no state interface,
// yields an empty list.
std::vector<Lv2TestInstance::SavedProperty> Lv2TestInstance::save()
{
    std::vector<SavedProperty> saved;
    const LV2_State_Store_Function store = [](LV2_State_Handle handle, uint32_t key,
                                              const void* value, size_t size, uint32_t type,
                                              uint32_t flags) -> LV2_State_Status
    {
        const auto* bytes = static_cast<const uint8_t*>(value);
        static_cast<std::vector<SavedProperty>*>(handle)->push_back(
            {key, type, flags, {bytes, bytes + size}});
        return LV2_STATE_SUCCESS;
    };
    if (state && state->save(lilv_instance_get_handle(instance), store, &saved, 0, nullptr) !=
                     LV2_STATE_SUCCESS)
        saved.clear();
    return saved;
}

// retrieve gives null when the key is absent or differs. An empty value still gets a non-null
// pointer with size 0, so the plug-in sees a property that is present but empty.
LV2_State_Status Lv2TestInstance::restore(const SavedProperty& property, bool present)
{
    struct Source
    {
        const SavedProperty& property;
        bool present;
    } source{property, present};
    const LV2_State_Retrieve_Function retrieve = [](LV2_State_Handle handle, uint32_t key,
                                                    size_t* size, uint32_t* type,
                                                    uint32_t* flags) -> const void*
    {
        const auto& from = *static_cast<const Source*>(handle);
        if (!from.present || key != from.property.key)
            return nullptr;
        *size = from.property.value.size();
        *type = from.property.type;
        *flags = from.property.flags;
        static const uint8_t noBytes = 0;
        return from.property.value.empty() ? &noBytes : from.property.value.data();
    };
    if (!state)
        throw std::runtime_error("the plug-in has no state interface");
    return state->restore(lilv_instance_get_handle(instance), retrieve, &source, 0, nullptr);
}

// kEnabled maps to enabledPort, and other fixed ports give nullptr. An unknown symbol is treated
// as port index 0 and goes through the same checks.
float* Lv2TestInstance::controlPort(const char* symbol)
{
    LilvNode* name = lilv_new_string(host.lilvWorld(), symbol);
    const LilvPort* port = lilv_plugin_get_port_by_symbol(host.plugin(), name);
    lilv_node_free(name);
    const uint32_t index = port ? lilv_port_get_index(host.plugin(), port) : 0;
    if (index == Lv2Protocol::kEnabled)
        return &enabledPort;
    if (index < Lv2Protocol::kFirstControlPort)
        return nullptr;
    return &controls.at(index - Lv2Protocol::kFirstControlPort);
}

// Port values are reported as floats read through controlPort, and the record is taken with the
// POD and portable flags.
LilvState* Lv2TestInstance::sessionState()
{
    const auto portValue = [](const char* symbol, void* data, uint32_t* size,
                              uint32_t* type) -> const void*
    {
        auto& self = *static_cast<Lv2TestInstance*>(data);
        *size = sizeof(float);
        *type = self.host.map(LV2_ATOM__Float);
        return self.controlPort(symbol);
    };
    return lilv_state_new_from_instance(host.plugin(), instance, host.uridMap(), nullptr, nullptr,
                                        nullptr, nullptr, portValue, this,
                                        LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, nullptr);
}

// Only values of float size and atom:Float type are written to the ports; anything else is
// ignored.
void Lv2TestInstance::restoreSession(const LilvState& session)
{
    const auto setPort =
        [](const char* symbol, void* data, const void* value, uint32_t size, uint32_t type)
    {
        auto& self = *static_cast<Lv2TestInstance*>(data);
        float* port = self.controlPort(symbol);
        if (port && size == sizeof(float) && type == self.host.map(LV2_ATOM__Float))
            *port = *static_cast<const float*>(value);
    };
    lilv_state_restore(&session, instance, setPort, this, 0, host.features());
}
