// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/lv2/Lv2Plugin.h"

#include "core/DenormalGuard.h"
#include "core/MidiDispatch.h"
#include "core/PlugInCreation.h"
#include "core/PlugInState.h"
#include "core/StereoDelayPlugIn.h"
#include "host/lv2/Lv2Protocol.h"

#include "lv2/atom/util.h"
#include "lv2/core/lv2_util.h"
#include "lv2/urid/urid.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace
{

// The editor's feed: about thirty messages a second of audio.
constexpr double kFeedsPerSecond = 30.0;

// The UI's joystick positions are 0..1 across the axis' range.
float axisValueOf(const ControlRecord& axis, float normalized)
{
    // Maps 0..1 linearly onto the axis: with min -1 and max 1, 0.75 gives 0.5.
    return axis.minValue + normalized * (axis.maxValue - axis.minValue);
}

float normalizedOf(const ControlRecord& axis, float value)
{
    const float span = axis.maxValue - axis.minValue;
    // Inverse of axisValueOf; an axis with zero span maps to 0 instead of dividing by zero.
    return span != 0.0f ? (value - axis.minValue) / span : 0.0f;
}

std::unique_ptr<StereoDelayPlugIn> createDelay()
{
    // If the created object is not a StereoDelayPlugIn, this unique_ptr deletes it on return;
    // otherwise release and rewrap move ownership without a second delete.
    std::unique_ptr<CPlugIn> plugIn(createPlugIn());
    auto* delay = dynamic_cast<StereoDelayPlugIn*>(plugIn.get());
    if (!delay)
        return nullptr;
    plugIn.release();
    return std::unique_ptr<StereoDelayPlugIn>(delay);
}

} // namespace

// --- Instantiation ---------------------------------------------------------------------------

Lv2Plugin* Lv2Plugin::create(double sampleRate, const LV2_Feature* const* features)
{
    // The URID map may be absent; the constructor then leaves the forge uninitialised.
    const auto* map = static_cast<const LV2_URID_Map*>(lv2_features_data(features, LV2_URID__map));
    // The negated range test also turns away a NaN rate.
    if (!(sampleRate >= 1.0 && sampleRate <= 4.0e6))
        return nullptr;
    std::unique_ptr<StereoDelayPlugIn> plugIn = createDelay();
    if (!plugIn)
        return nullptr;
    // The engine takes an integer rate, so a fractional rate is truncated.
    plugIn->sampleRate = static_cast<int32_t>(sampleRate);
    // On failure the unique_ptr frees the engine.
    if (!plugIn->initialize())
        return nullptr;
    // If allocation fails, the constructor never runs, `plugIn` still owns the engine and frees
    // it, and the host gets null.
    return new (std::nothrow) Lv2Plugin(sampleRate, map, std::move(plugIn));
}

Lv2Plugin::Lv2Plugin(double rate, const LV2_URID_Map* map, std::unique_ptr<StereoDelayPlugIn> delay)
    : plugIn(std::move(delay)), uris(map), transport(uris), sampleRate(rate),
      controlPorts(plugIn->controlCount, nullptr)
{
    if (map)
        lv2_atom_forge_init(&forge, const_cast<LV2_URID_Map*>(map));
    // Seeding with the engine's current values means a connected port holding the same value is
    // not written again.
    for (uint32_t position = 0; position < plugIn->controlCount; ++position)
        lastPortValues.push_back(plugIn->getControlValue(position));
}

Lv2Plugin::~Lv2Plugin() = default;

void Lv2Plugin::connectPort(uint32_t port, void* data)
{
    switch (port)
    {
    case Lv2Protocol::kInputLeft:
    case Lv2Protocol::kInputRight:
        // Subtracting the first port of the pair picks the channel index.
        inputs[port - Lv2Protocol::kInputLeft] = static_cast<const float*>(data);
        break;
    case Lv2Protocol::kOutputLeft:
    case Lv2Protocol::kOutputRight:
        outputs[port - Lv2Protocol::kOutputLeft] = static_cast<float*>(data);
        break;
    case Lv2Protocol::kEvents:
        events = static_cast<const LV2_Atom_Sequence*>(data);
        break;
    case Lv2Protocol::kNotify:
        notify = static_cast<LV2_Atom_Sequence*>(data);
        break;
    case Lv2Protocol::kEnabled:
        enabled = static_cast<const float*>(data);
        break;
    default:
        // Any other port outside the control range is ignored.
        if (port - Lv2Protocol::kFirstControlPort < controlPorts.size())
            controlPorts[port - Lv2Protocol::kFirstControlPort] = static_cast<const float*>(data);
        break;
    }
}

void Lv2Plugin::activate()
{
    // Joystick writes queued before activation reach the engine before it prepares.
    mainThreadWrites.applyJoystick(*plugIn);
    // The host's starting values take effect before the engine prepares, so that nothing
    // glides towards them.
    applyControlPorts();
    // The bypass is set before prepareToProcess so the engine starts in the host's state.
    plugIn->hostBypass = !isEnabled();
    plugIn->prepareToProcess();
    framesSinceFeed = 0;
    // From here on, main-thread writes are left for run to apply at the start of a block.
    mainThreadWrites.setProcessingActive(true);
}

void Lv2Plugin::deactivate()
{
    // Processing is marked inactive first, so that writes arriving from now on go straight to the
    // engine instead of waiting for a block.
    mainThreadWrites.setProcessingActive(false);
    // A restore left for the audio thread that never came reaches the engine now.
    mainThreadWrites.applyAll(*plugIn);
}

// --- Processing ------------------------------------------------------------------------------

void Lv2Plugin::run(uint32_t frames)
{
    // The guard spans the whole block, rendering included.
    DenormalGuard denormalGuard;
    // A restore's values come first: the ports that moved since are newer.
    mainThreadWrites.applyAll(*plugIn);
    applyControlPorts();
    // The enabled port is read once so the engine's bypass and the flag save reads agree.
    const bool enabledNow = isEnabled();
    plugIn->hostBypass = !enabledNow;
    // `bypassed` is read by save on another thread.
    bypassed.store(!enabledNow, std::memory_order_relaxed);

    beginNotify();
    // The flag is cleared as it is read, so a restore's request produces at most one state
    // message.
    if (editorStateDue.exchange(false, std::memory_order_acq_rel))
        sendEditorState();
    uint32_t done = 0;
    if (events && uris.mapped)
    {
        // Events split the block, so that each takes effect at its own frame.
        LV2_ATOM_SEQUENCE_FOREACH(events, event)
        {
            // Event times are pinned to [done, frames]: with 256 frames and done at 100, an event
            // at 50 takes effect at 100 and one at 300 at 256, so rendering never goes backwards
            // or past the buffer.
            const auto at = static_cast<uint32_t>(
                std::clamp<int64_t>(event->time.frames, done, static_cast<int64_t>(frames)));
            renderRange(done, at);
            done = at;
            applyEvent(event->body);
        }
    }
    // Renders the rest after the last event, or the whole block when there were none.
    renderRange(done, frames);
    // The transport moves on only after the block's audio has been rendered at the old position.
    transport.advance(frames, *plugIn);
    sendFeedWhenDue(frames);
    endNotify();
}

bool Lv2Plugin::isEnabled() const
{
    // An unconnected enabled port counts as enabled; a value of 0.5 or more enables.
    return !enabled || *enabled >= 0.5f;
}

void Lv2Plugin::applyControlPorts()
{
    for (uint32_t position = 0; position < controlPorts.size(); ++position)
    {
        const float* port = controlPorts[position];
        // NaN needs its own test because it never equals the last value and would otherwise be
        // written every block.
        if (!port || *port == lastPortValues[position] || std::isnan(*port))
            continue;
        lastPortValues[position] = *port;
        plugIn->setControlValue(position, *port);
    }
}

void Lv2Plugin::applyEvent(const LV2_Atom& atom)
{
    if (atom.type == uris.midiEvent)
    {
        // At most three bytes are copied into a zeroed buffer, so a shorter message is padded with
        // zeros; an empty atom is not dispatched.
        uint8_t message[3] = {};
        std::memcpy(message, LV2_ATOM_BODY_CONST(&atom), std::min<size_t>(atom.size, 3));
        if (atom.size > 0)
            MidiDispatch::dispatchMessage(*plugIn, message);
        return;
    }
    // Anything that is neither MIDI nor an object is ignored.
    if (!lv2_atom_forge_is_object_type(&forge, atom.type))
        return;
    const auto& object = reinterpret_cast<const LV2_Atom_Object&>(atom);
    if (object.body.otype == uris.timePosition)
        transport.applyPosition(object, *plugIn);
    else if (object.body.otype == uris.editorHello)
    {
        // The UI's hello starts the feed from zero and answers at once with the current name and
        // joystick.
        editorListening = true;
        framesSinceFeed = 0;
        sendEditorState();
    }
    else if (object.body.otype == uris.editorState)
        applyEditorState(object);
}

void Lv2Plugin::applyEditorState(const LV2_Atom_Object& message)
{
    const LV2_Atom* name = nullptr;
    const LV2_Atom* joystickX = nullptr;
    const LV2_Atom* joystickY = nullptr;
    // Keys missing from the message leave their pointers null, and those values are skipped.
    lv2_atom_object_get(&message, uris.presetName, &name, uris.joystickX, &joystickX,
                        uris.joystickY, &joystickY, 0);
    if (name && name->type == uris.atomString)
    {
        const auto* text = static_cast<const char*>(LV2_ATOM_BODY_CONST(name));
        // strnlen bounded by the atom's size keeps the read inside the body even without a
        // terminating zero.
        presetName.write({text, strnlen(text, name->size)});
    }
    if (joystickX && joystickX->type == uris.atomFloat)
        plugIn->setJoystickX(axisValueOf(plugIn->joystickX,
                                         reinterpret_cast<const LV2_Atom_Float*>(joystickX)->body),
                             true);
    if (joystickY && joystickY->type == uris.atomFloat)
        plugIn->setJoystickY(axisValueOf(plugIn->joystickY,
                                         reinterpret_cast<const LV2_Atom_Float*>(joystickY)->body),
                             true);
}

void Lv2Plugin::renderRange(uint32_t begin, uint32_t end)
{
    // Nothing is rendered for an empty range or until all four audio ports are connected.
    if (end <= begin || !inputs[0] || !inputs[1] || !outputs[0] || !outputs[1])
        return;
    // processBuffers takes non-const pointers; both sides are offset to the range's first frame.
    float* in[2] = {const_cast<float*>(inputs[0]) + begin, const_cast<float*>(inputs[1]) + begin};
    float* out[2] = {outputs[0] + begin, outputs[1] + begin};
    plugIn->processBuffers(in, out, 2, end - begin);
}

// --- Messages to the UI ----------------------------------------------------------------------

void Lv2Plugin::beginNotify()
{
    notifying = notify && uris.mapped;
    if (!notifying)
        return;
    // The host sets the output sequence's size to its capacity before run, and the forge writes
    // into that space.
    lv2_atom_forge_set_buffer(&forge, reinterpret_cast<uint8_t*>(notify), notify->atom.size);
    // If the sequence header does not fit, notifying stays false and no message is forged this
    // block.
    notifying = lv2_atom_forge_sequence_head(&forge, &notifyFrame, 0) != 0;
}

void Lv2Plugin::endNotify()
{
    if (notifying)
        lv2_atom_forge_pop(&forge, &notifyFrame);
    else if (notify)
        notify->atom.size = 0;
    notifying = false;
}

void Lv2Plugin::sendEditorState()
{
    if (!notifying)
        return;
    // The name is copied out of the mailbox into a local buffer before it is forged.
    std::array<char, PresetNameMailbox::kCapacity> name;
    const size_t length = presetName.read(name);
    float x = 0.0f;
    float y = 0.0f;
    plugIn->getJoystick(&x, &y);
    LV2_Atom_Forge_Frame frame;
    // State messages go at frame 0, ahead of the feed at the block's end.
    lv2_atom_forge_frame_time(&forge, 0);
    lv2_atom_forge_object(&forge, &frame, 0, uris.editorState);
    lv2_atom_forge_key(&forge, uris.presetName);
    lv2_atom_forge_string(&forge, name.data(), static_cast<uint32_t>(length));
    lv2_atom_forge_key(&forge, uris.joystickX);
    // The UI gets positions as 0..1 across each axis.
    lv2_atom_forge_float(&forge, normalizedOf(plugIn->joystickX, x));
    lv2_atom_forge_key(&forge, uris.joystickY);
    lv2_atom_forge_float(&forge, normalizedOf(plugIn->joystickY, y));
    lv2_atom_forge_pop(&forge, &frame);
}

void Lv2Plugin::sendFeedWhenDue(uint32_t frames)
{
    if (!editorListening || !notifying)
        return;
    // Frames between feeds: at 48000 Hz, 48000 / 30 gives 1600; the floor of 1 covers very low
    // rates.
    const auto interval = static_cast<uint32_t>(std::max(1.0, sampleRate / kFeedsPerSecond));
    framesSinceFeed += frames;
    if (framesSinceFeed < interval)
        return;
    // Keeping the remainder stops the feed rate from drifting with block size: with an interval of
    // 1600, a count of 1700 leaves 100. A block longer than the interval still sends one feed.
    framesSinceFeed %= interval;
    LV2_Atom_Forge_Frame frame;
    // Stamped at the block's last frame, so it follows any message forged earlier in the block.
    lv2_atom_forge_frame_time(&forge, frames > 0 ? frames - 1 : 0);
    lv2_atom_forge_object(&forge, &frame, 0, uris.editorFeed);
    lv2_atom_forge_key(&forge, uris.lfoPhase);
    lv2_atom_forge_double(&forge, plugIn->engine.currentLfoPhase());
    // The tempo is sent only once the transport knows it.
    if (transport.knowsTempo())
    {
        lv2_atom_forge_key(&forge, uris.tempo);
        lv2_atom_forge_double(&forge, transport.tempo());
    }
    lv2_atom_forge_pop(&forge, &frame);
}

// --- State -----------------------------------------------------------------------------------

LV2_State_Status Lv2Plugin::save(LV2_State_Store_Function store, LV2_State_Handle handle)
{
    if (!uris.mapped)
        return LV2_STATE_ERR_NO_FEATURE;
    // The UI's latest preset name goes into the record.
    plugIn->currentPresetName = presetName.read();
    const std::vector<uint8_t> record =
        PlugInState::write(*plugIn, bypassed.load(std::memory_order_relaxed), mainThreadWrites);
    // The record is plain data with no host-specific references, as the POD and portable flags
    // declare.
    return store(handle, uris.stateRecord, record.data(), record.size(), uris.atomChunk,
                 LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE);
}

// A factory preset carries its name alone: its values are the port values the host sets.
LV2_State_Status Lv2Plugin::restorePresetName(LV2_State_Retrieve_Function retrieve,
                                              LV2_State_Handle handle)
{
    size_t size = 0;
    uint32_t type = 0;
    uint32_t flags = 0;
    const void* data = retrieve(handle, uris.presetName, &size, &type, &flags);
    if (!data)
        return LV2_STATE_ERR_NO_PROPERTY;
    if (type != uris.atomString)
        return LV2_STATE_ERR_BAD_TYPE;
    const auto* text = static_cast<const char*>(data);
    // strnlen bounded by the stored size keeps an unterminated string in range.
    plugIn->currentPresetName.assign(text, strnlen(text, size));
    presetName.write(plugIn->currentPresetName);
    // run sends the UI the new name in its next block.
    editorStateDue.store(true, std::memory_order_release);
    return LV2_STATE_SUCCESS;
}

LV2_State_Status Lv2Plugin::restore(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle)
{
    if (!uris.mapped)
        return LV2_STATE_ERR_NO_FEATURE;
    size_t size = 0;
    uint32_t type = 0;
    uint32_t flags = 0;
    const void* data = retrieve(handle, uris.stateRecord, &size, &type, &flags);
    if (!data)
        return restorePresetName(retrieve, handle);
    if (type != uris.atomChunk)
        return LV2_STATE_ERR_BAD_TYPE;
    // The UI may have named a preset since the last save or restore.
    plugIn->currentPresetName = presetName.read();
    // The bypass is the host's enabled port, which the host restores itself.
    std::atomic<bool> recordBypass{false};
    // The record's bypass goes into a local that is discarded.
    const bool complete = PlugInState::load({static_cast<const uint8_t*>(data), size}, *plugIn,
                                            recordBypass, mainThreadWrites);
    presetName.write(plugIn->currentPresetName);
    editorStateDue.store(true, std::memory_order_release);
    // An incomplete load is reported as LV2_STATE_ERR_UNKNOWN.
    return complete ? LV2_STATE_SUCCESS : LV2_STATE_ERR_UNKNOWN;
}
