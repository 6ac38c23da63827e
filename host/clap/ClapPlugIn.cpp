// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/clap/ClapPlugIn.h"

#include "core/MidiDispatch.h"
#include "core/PlugInCreation.h"
#include "core/PlugInState.h"
#include "core/ValueMapping.h"
#include "host/clap/ClapEditorView.h"
#include "host/clap/ClapRunLoop.h"

#include "clap/ext/params.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

namespace ClapBinding
{

namespace
{

// At most two channels are processed, whatever the buffers hold.
constexpr uint32_t kMaxChannels = 2;
// The two ports' ids differ, so each can name the other as its in-place pair.
constexpr clap_id kMainInputPortId = 0;
constexpr clap_id kMainOutputPortId = 1;

// get_extension gives null when the host lacks the extension, so callers check the result.
template <typename Extension>
const Extension* hostExtension(const clap_host_t* host, const char* id)
{
    return static_cast<const Extension*>(host->get_extension(host, id));
}

// Sample rates arrive as doubles; the plug-in keeps whole hertz.
int32_t wholeSampleRate(double sampleRate)
{
    // A NaN, zero or negative rate gives 0, which activate refuses; 44100.7 gives 44100, and huge
    // rates stop at the int32 maximum.
    if (!(sampleRate > 0.0))
        return 0;
    return static_cast<int32_t>(
        std::min(std::trunc(sampleRate), static_cast<double>(std::numeric_limits<int32_t>::max())));
}

// The first `channels` channel pointers of a port, `offset` frames in.
template <typename Sample>
void channelsAt(Sample** data, uint32_t channels, uint32_t offset, Sample* (&out)[kMaxChannels])
{
    // With a single channel both entries point to channel 0, so a mono buffer feeds both sides.
    // Callers must pass at least one channel, since channels minus one would otherwise wrap.
    for (uint32_t channel = 0; channel < kMaxChannels; ++channel)
        out[channel] = data[std::min(channel, channels - 1)] + offset;
}

} // namespace

// --- Creation --------------------------------------------------------------------------------

const clap_plugin_t* ClapPlugIn::create(const clap_host_t* host,
                                        const clap_plugin_descriptor_t* descriptor)
{
    // The hosted plug-in is made before the host check; the unique_ptr frees it again when either
    // one is missing.
    std::unique_ptr<CPlugIn> plugIn(createPlugIn());
    if (!host || !plugIn)
        return nullptr;
    // nothrow keeps a failed allocation from throwing across the C boundary; the host receives
    // null instead.
    auto* instance = new (std::nothrow) ClapPlugIn(host, descriptor, std::move(plugIn));
    return instance ? &instance->plugin : nullptr;
}

ClapPlugIn::ClapPlugIn(const clap_host_t* clapHost, const clap_plugin_descriptor_t* descriptor,
                       std::unique_ptr<CPlugIn> hostedPlugIn)
    : host(clapHost), plugIn(std::move(hostedPlugIn))
{
    // Every callback finds its instance again through plugin_data, which of() reads back.
    plugin.desc = descriptor;
    plugin.plugin_data = this;
    plugin.init = [](const clap_plugin_t* p) { return of(p).init(); };
    // destroy deletes the whole instance, the clap_plugin_t inside it included, so nothing may
    // touch p afterwards.
    plugin.destroy = [](const clap_plugin_t* p) { delete &of(p); };
    plugin.activate = [](const clap_plugin_t* p, double rate, uint32_t, uint32_t maxFrames)
    { return of(p).activate(rate, maxFrames); };
    plugin.deactivate = [](const clap_plugin_t* p) { of(p).deactivate(); };
    // The processing flag is what sendEditorEvents reads to decide whether to ask the host for a
    // flush.
    plugin.start_processing = [](const clap_plugin_t* p)
    {
        of(p).processing = true;
        return true;
    };
    plugin.stop_processing = [](const clap_plugin_t* p) { of(p).processing = false; };
    plugin.reset = [](const clap_plugin_t* p) { of(p).reset(); };
    plugin.process = [](const clap_plugin_t* p, const clap_process_t* process)
    { return process ? of(p).process(*process) : CLAP_PROCESS_ERROR; };
    // The extension tables are static and shared, and each of their callbacks finds its instance
    // through of().
    plugin.get_extension = [](const clap_plugin_t*, const char* id) { return extension(id); };
    plugin.on_main_thread = [](const clap_plugin_t* p) { of(p).onMainThread(); };
}

ClapPlugIn::~ClapPlugIn()
{
    // The editor goes first, so its destructor closes the editor window while the hosted plug-in
    // it refers to is still alive.
    editor.reset();
}

ClapPlugIn& ClapPlugIn::of(const clap_plugin_t* plugin)
{
    return *static_cast<ClapPlugIn*>(plugin->plugin_data);
}

// The host's extensions are read once here and may stay null.
bool ClapPlugIn::init()
{
    hostParams = hostExtension<clap_host_params_t>(host, CLAP_EXT_PARAMS);
    threadCheck = hostExtension<clap_host_thread_check_t>(host, CLAP_EXT_THREAD_CHECK);
    if (!plugIn->initialize())
        return false;
    // Publishing after initialize means each parameter's default is the control's value right
    // after initialization.
    parameters.publish(*plugIn);
    return true;
}

bool ClapPlugIn::isMainThread() const
{
    // Without the thread-check extension, every call is taken to be on the main thread.
    return !threadCheck || !threadCheck->is_main_thread || threadCheck->is_main_thread(host);
}

// --- Activation ------------------------------------------------------------------------------

bool ClapPlugIn::activate(double rate, uint32_t)
{
    // A second activate is refused, as is any rate under 1 Hz, which wholeSampleRate turns into 0.
    if (active || wholeSampleRate(rate) <= 0)
        return false;
    // Nothing processes during this call.
    mainThreadWrites.applyJoystick(*plugIn);
    // The exact rate is kept for the tail length; the plug-in itself gets whole hertz.
    sampleRate = rate;
    plugIn->sampleRate = wholeSampleRate(rate);
    plugIn->hostBypass = bypass.load(std::memory_order_relaxed);
    plugIn->prepareToProcess();
    // The writes are switched to processing mode only after the engine has been prepared.
    mainThreadWrites.setProcessingActive(true);
    active = true;
    return true;
}

void ClapPlugIn::deactivate()
{
    mainThreadWrites.setProcessingActive(false);
    // A write left for the audio thread that never came reaches the engine now.
    mainThreadWrites.applyAll(*plugIn);
    // Clearing active lets the host activate again, at any rate.
    active = false;
}

void ClapPlugIn::reset()
{
    // A reset prepares the engine again in place, with the current bypass, and leaves the
    // activation as it is.
    plugIn->hostBypass = bypass.load(std::memory_order_relaxed);
    plugIn->prepareToProcess();
}

// --- Processing ------------------------------------------------------------------------------

clap_process_status ClapPlugIn::process(const clap_process_t& process)
{
    // The main thread's writes come first: this block's own events are newer.
    mainThreadWrites.applyAll(*plugIn);
    // The block's transport applies before its events, so a transport event inside the block can
    // override it at its own frame.
    if (process.transport)
        applyTransport(*process.transport);

    const clap_input_events_t* in = process.in_events;
    const uint32_t eventCount = in ? in->size(in) : 0;
    uint32_t nextEvent = 0;
    uint32_t done = 0;
    // Events split the block, so that each takes effect at its own frame.
    while (done < process.frames_count)
    {
        uint32_t end = process.frames_count;
        for (; nextEvent < eventCount; ++nextEvent)
        {
            const clap_event_header_t* header = in->get(in, nextEvent);
            // Events at or before the current frame apply before that stretch renders. With 256
            // frames and events at 0 and 100, the first applies, frames 0 to 100 render, the
            // second applies, then frames 100 to 256 render.
            if (header->time > done)
            {
                end = std::min(end, header->time);
                break;
            }
            applyEvent(*header);
        }
        renderRange(process, done, end);
        done = end;
    }
    // Events stamped at or past the block's end, and every event of a zero-frame block, still
    // apply after rendering.
    for (; nextEvent < eventCount; ++nextEvent)
        applyEvent(*in->get(in, nextEvent));
    // The editor's queued gestures and values go out with this block.
    if (process.out_events)
        editorEvents.drainTo(*process.out_events);
    return CLAP_PROCESS_CONTINUE;
}

void ClapPlugIn::flush(const clap_input_events_t* in, const clap_output_events_t* out)
{
    // While the plug-in is active the host flushes on the audio thread; otherwise nothing
    // processes, and the values may reach the engine at once either way.
    mainThreadWrites.applyAll(*plugIn);
    const uint32_t eventCount = in ? in->size(in) : 0;
    for (uint32_t index = 0; index < eventCount; ++index)
        applyEvent(*in->get(in, index));
    if (out)
        editorEvents.drainTo(*out);
}

void ClapPlugIn::applyEvent(const clap_event_header_t& header)
{
    // Events from other spaces are ignored.
    if (header.space_id != CLAP_CORE_EVENT_SPACE_ID)
        return;
    switch (header.type)
    {
    case CLAP_EVENT_PARAM_VALUE:
        // Each CLAP event begins with its header, so the header's type tells which full struct it
        // heads.
        applyParamValue(reinterpret_cast<const clap_event_param_value_t&>(header));
        break;
    case CLAP_EVENT_MIDI:
        applyMidi(reinterpret_cast<const clap_event_midi_t&>(header));
        break;
    case CLAP_EVENT_TRANSPORT:
        applyTransport(reinterpret_cast<const clap_event_transport_t&>(header));
        break;
    case CLAP_EVENT_NOTE_ON:
    case CLAP_EVENT_NOTE_OFF:
    {
        const auto& note = reinterpret_cast<const clap_event_note_t&>(header);
        // Negative key or channel values are CLAP's wildcards, which noteOn and noteOff cannot
        // take, so such events are dropped.
        if (note.key < 0 || note.channel < 0)
            break;
        // Velocity 0 to 1 becomes 0 to 127 by truncation: 0.5 gives 63.
        const auto velocity = static_cast<uint32_t>(std::clamp(note.velocity, 0.0, 1.0) * 127.0);
        if (header.type == CLAP_EVENT_NOTE_ON)
            plugIn->noteOn(static_cast<uint32_t>(note.channel), static_cast<uint32_t>(note.key),
                           velocity);
        else
            plugIn->noteOff(static_cast<uint32_t>(note.channel), static_cast<uint32_t>(note.key),
                            velocity, false);
        break;
    }
    default:
        break;
    }
}

void ClapPlugIn::applyParamValue(const clap_event_param_value_t& event)
{
    // NaN values are dropped; any other value reaches the control through storablePlain.
    if (std::isnan(event.value))
        return;
    if (event.param_id == kBypassParamId)
    {
        // Any value of 0.5 or more turns the bypass on; renderRange reads it again at each
        // stretch.
        bypass.store(event.value >= 0.5, std::memory_order_relaxed);
        return;
    }
    const std::optional<uint32_t> position = parameters.positionOf(event.param_id);
    if (!position)
        return;
    plugIn->setControlValue(*position,
                            ClapParameters::storablePlain(*plugIn, *position, event.value));
    // The editor cannot be told from the audio thread, so a main-thread refresh is requested
    // instead.
    markEditorStale();
}

void ClapPlugIn::applyMidi(const clap_event_midi_t& event)
{
    // Only a message that dispatch reports handled leads to an editor refresh.
    if (MidiDispatch::dispatchMessage(*plugIn, event.data))
        markEditorStale();
}

void ClapPlugIn::applyTransport(const clap_event_transport_t& transport)
{
    // Fields whose flags the host leaves unset keep HostTimeInfo's own defaults.
    HostTimeInfo timeInfo;
    if (transport.flags & CLAP_TRANSPORT_HAS_TEMPO)
        timeInfo.tempo = transport.tempo;
    if (transport.flags & CLAP_TRANSPORT_HAS_TIME_SIGNATURE)
    {
        timeInfo.timeSigNumerator = static_cast<float>(transport.tsig_num);
        timeInfo.timeSigDenominator = transport.tsig_denom;
    }
    if (transport.flags & CLAP_TRANSPORT_HAS_SECONDS_TIMELINE)
    {
        // The song position is fixed point, divided by CLAP_SECTIME_FACTOR; negative positions
        // become 0. At 48000 Hz, 2 seconds give sample 96000, and the seconds are worked back from
        // that whole sample so both agree.
        const double seconds =
            std::max(static_cast<double>(transport.song_pos_seconds) / CLAP_SECTIME_FACTOR, 0.0);
        timeInfo.samplePosition = static_cast<uint32_t>(
            std::min(seconds * plugIn->sampleRate, double{std::numeric_limits<uint32_t>::max()}));
        timeInfo.seconds = static_cast<double>(timeInfo.samplePosition) / plugIn->sampleRate;
    }
    HostMessage message;
    message.timeInfo = &timeInfo;
    plugIn->hostMessage(kHostMessageTimeInfo, &message);
}

void ClapPlugIn::renderRange(const clap_process_t& process, uint32_t begin, uint32_t end)
{
    // Nothing renders without a main input and output port; the output buffers are then left as
    // the host gave them.
    if (end <= begin || process.audio_inputs_count < 1 || process.audio_outputs_count < 1 ||
        !process.audio_inputs || !process.audio_outputs)
        return;
    const clap_audio_buffer_t& input = process.audio_inputs[0];
    const clap_audio_buffer_t& output = process.audio_outputs[0];
    const uint32_t channels = std::min({input.channel_count, output.channel_count, kMaxChannels});
    if (channels == 0)
        return;
    // The plug-in fades to the dry input itself, its engine running on under the bypass.
    plugIn->hostBypass = bypass.load(std::memory_order_relaxed);
    // The 64-bit path needs 64-bit buffers on both ports and a plug-in that takes them; otherwise
    // 32-bit buffers are used, and with neither the stretch is skipped.
    if (input.data64 && output.data64 && plugIn->acceptsDoubleBuffers)
    {
        double* in[kMaxChannels];
        double* out[kMaxChannels];
        channelsAt(input.data64, channels, begin, in);
        channelsAt(output.data64, channels, begin, out);
        plugIn->processDoubleBuffers(in, out, channels, end - begin);
    }
    else if (input.data32 && output.data32)
    {
        float* in[kMaxChannels];
        float* out[kMaxChannels];
        channelsAt(input.data32, channels, begin, in);
        channelsAt(output.data32, channels, begin, out);
        plugIn->processBuffers(in, out, channels, end - begin);
    }
}

void ClapPlugIn::markEditorStale()
{
    // Only the first mark since the last main-thread pass asks the host for a callback, so a burst
    // of changes brings one refresh.
    if (!editorStale.exchange(true, std::memory_order_acq_rel))
        host->request_callback(host);
}

void ClapPlugIn::onMainThread()
{
    // The flag is cleared before the refresh, so a change arriving during it asks for another
    // callback.
    if (editorStale.exchange(false, std::memory_order_acq_rel) && editor)
        editor->showAllValues();
}

// --- The editor's gestures -------------------------------------------------------------------

void ClapPlugIn::editorGesture(uint32_t position, bool begin)
{
    // Positions out of range or without a control are ignored, so nothing is queued for them.
    if (position >= plugIn->controlCount || !plugIn->controlArray[position])
        return;
    editorEvents.push(begin ? EditorEventQueue::Kind::BeginGesture
                            : EditorEventQueue::Kind::EndGesture,
                      parameters.idOf(*plugIn, position));
    sendEditorEvents();
}

// While the audio runs, the next block takes the editor's events along; otherwise the host is
// asked for a flush to carry them.
void ClapPlugIn::sendEditorEvents()
{
    // While processing runs, the next block drains the queue; otherwise a flush is requested, if
    // the host offers one.
    if (!processing.load() && hostParams && hostParams->request_flush)
        hostParams->request_flush(host);
}

void ClapPlugIn::editorValue(uint32_t position, double normalized)
{
    if (position >= plugIn->controlCount || !plugIn->controlArray[position] ||
        std::isnan(normalized))
        return;
    const ControlRecord& control = *plugIn->controlArray[position];
    // The editor's normalized value becomes the control's linear position before it is set,
    // together with mainThreadWrites' notification.
    plugIn->setNormalizedControlValue(
        position,
        ValueMapping::controlLinearPosition(control, static_cast<float>(normalized), true),
        mainThreadWrites.notification());
    // The value sent to the host is the one the control holds after the write, not the editor's
    // raw value.
    editorEvents.push(EditorEventQueue::Kind::Value, parameters.idOf(*plugIn, position),
                      plugIn->getControlValue(position));
    sendEditorEvents();
}

// --- State -----------------------------------------------------------------------------------

bool ClapPlugIn::saveState(const clap_ostream_t& stream) const
{
    // The bypass and the pending main-thread writes are saved along with the controls.
    const std::vector<uint8_t> bytes =
        PlugInState::write(*plugIn, bypass.load(std::memory_order_relaxed), mainThreadWrites);
    size_t written = 0;
    // Streams may take part of the data per call; a count of zero or less ends the save as a
    // failure.
    while (written < bytes.size())
    {
        const int64_t count = stream.write(&stream, bytes.data() + written, bytes.size() - written);
        if (count <= 0)
            return false;
        written += static_cast<size_t>(count);
    }
    return true;
}

bool ClapPlugIn::loadState(const clap_istream_t& stream)
{
    // At most one record's worth is read; a shorter stream leaves a shorter buffer, and
    // PlugInState::load decides whether it was complete.
    std::vector<uint8_t> bytes(PlugInState::recordSize(*plugIn));
    size_t filled = 0;
    while (filled < bytes.size())
    {
        const int64_t count = stream.read(&stream, bytes.data() + filled, bytes.size() - filled);
        if (count <= 0)
            break;
        filled += static_cast<size_t>(count);
    }
    bytes.resize(filled);
    const bool complete = PlugInState::load(bytes, *plugIn, bypass, mainThreadWrites);
    // The editor is refreshed even after an incomplete load, since part of the state may already
    // have changed.
    if (editor)
        editor->showAllValues();
    return complete;
}

uint32_t ClapPlugIn::tailSamples() const
{
    // UINT32_MAX is CLAP's value for an endless tail, so finite tails stop one below it: 1500 ms
    // at 48000 Hz gives 72000 samples.
    if (plugIn->infiniteTail == 1)
        return std::numeric_limits<uint32_t>::max();
    const double tail = plugIn->tailMs / 1000.0 * sampleRate;
    if (!(tail > 0.0))
        return 0;
    return static_cast<uint32_t>(
        std::min(std::trunc(tail), double{std::numeric_limits<uint32_t>::max() - 1}));
}

// --- Extensions ------------------------------------------------------------------------------

const clap_plugin_params_t ClapPlugIn::kParams{
    [](const clap_plugin_t* p) { return of(p).parameters.count(); },
    [](const clap_plugin_t* p, uint32_t index, clap_param_info_t* info)
    { return info && of(p).parameters.info(*of(p).plugIn, index, *info); },
    [](const clap_plugin_t* p, clap_id id, double* value)
    {
        ClapPlugIn& self = of(p);
        // Unknown ids fail, and the bypass reads as 1 or 0.
        if (!value || !self.parameters.isKnown(id))
            return false;
        const std::optional<uint32_t> position = self.parameters.positionOf(id);
        *value = position ? double{self.plugIn->getControlValue(*position)}
                          : (self.bypass.load(std::memory_order_relaxed) ? 1.0 : 0.0);
        return true;
    },
    [](const clap_plugin_t* p, clap_id id, double value, char* text, uint32_t capacity)
    {
        ClapPlugIn& self = of(p);
        if (id == kBypassParamId && text && capacity > 0)
        {
            // The bypass shows ON for 0.5 and above, OFF below it.
            std::snprintf(text, capacity, "%s", value >= 0.5 ? "ON" : "OFF");
            return true;
        }
        const std::optional<uint32_t> position = self.parameters.positionOf(id);
        return position &&
               ClapParameters::valueToText(*self.plugIn, *position, value, text, capacity);
    },
    [](const clap_plugin_t* p, clap_id id, const char* text, double* value)
    {
        ClapPlugIn& self = of(p);
        if (!value || !text)
            return false;
        if (id == kBypassParamId)
        {
            // Only "ON", "1", "OFF" and "0" are taken for the bypass, matched exactly.
            const bool on = std::strcmp(text, "ON") == 0 || std::strcmp(text, "1") == 0;
            if (!on && std::strcmp(text, "OFF") != 0 && std::strcmp(text, "0") != 0)
                return false;
            *value = on ? 1.0 : 0.0;
            return true;
        }
        const std::optional<uint32_t> position = self.parameters.positionOf(id);
        const std::optional<double> parsed =
            position ? ClapParameters::textToValue(*self.plugIn, *position, text) : std::nullopt;
        if (parsed)
            *value = *parsed;
        return parsed.has_value();
    },
    [](const clap_plugin_t* p, const clap_input_events_t* in, const clap_output_events_t* out)
    { of(p).flush(in, out); },
};

const clap_plugin_audio_ports_t ClapPlugIn::kAudioPorts{
    [](const clap_plugin_t*, bool) { return uint32_t{1}; },
    [](const clap_plugin_t* p, uint32_t index, bool isInput, clap_audio_port_info_t* info)
    {
        // Each direction has the one port at index 0.
        if (index != 0 || !info)
            return false;
        *info = {};
        info->id = isInput ? kMainInputPortId : kMainOutputPortId;
        std::snprintf(info->name, sizeof info->name, "%s",
                      isInput ? "Audio Input" : "Audio Output");
        info->flags = CLAP_AUDIO_PORT_IS_MAIN;
        // 64-bit support is offered only when the plug-in takes double buffers, matching the check
        // in renderRange.
        if (of(p).plugIn->acceptsDoubleBuffers)
            info->flags |= CLAP_AUDIO_PORT_SUPPORTS_64BITS;
        info->channel_count = 2;
        info->port_type = CLAP_PORT_STEREO;
        // Input and output name each other, so a host may hand both as the same buffers.
        info->in_place_pair = isInput ? kMainOutputPortId : kMainInputPortId;
        return true;
    },
};

const clap_plugin_note_ports_t ClapPlugIn::kNotePorts{
    [](const clap_plugin_t*, bool isInput) { return isInput ? uint32_t{1} : uint32_t{0}; },
    [](const clap_plugin_t*, uint32_t index, bool isInput, clap_note_port_info_t* info)
    {
        // There is one note input, and no note output.
        if (index != 0 || !isInput || !info)
            return false;
        *info = {};
        info->id = 0;
        info->supported_dialects = CLAP_NOTE_DIALECT_MIDI | CLAP_NOTE_DIALECT_CLAP;
        info->preferred_dialect = CLAP_NOTE_DIALECT_MIDI;
        std::snprintf(info->name, sizeof info->name, "%s", "MIDI Input");
        return true;
    },
};

const clap_plugin_state_t ClapPlugIn::kState{
    [](const clap_plugin_t* p, const clap_ostream_t* stream)
    { return stream && of(p).isMainThread() && of(p).saveState(*stream); },
    [](const clap_plugin_t* p, const clap_istream_t* stream)
    { return stream && of(p).isMainThread() && of(p).loadState(*stream); },
};

const clap_plugin_latency_t ClapPlugIn::kLatency{
    [](const clap_plugin_t* p)
    { return static_cast<uint32_t>(std::max(std::trunc(of(p).plugIn->latencySamples), 0.0f)); },
};

const clap_plugin_tail_t ClapPlugIn::kTail{
    [](const clap_plugin_t* p) { return of(p).tailSamples(); },
};

const clap_plugin_render_t ClapPlugIn::kRender{
    [](const clap_plugin_t*) { return false; },
    // The engine computes the same samples in real time and offline, so both modes are taken
    // as they are.
    [](const clap_plugin_t*, clap_plugin_render_mode mode)
    { return mode == CLAP_RENDER_REALTIME || mode == CLAP_RENDER_OFFLINE; },
};

// Among the later entries, resizing is refused and adjust_size gives back the current size. show
// and hide report only that a view exists; suggest_title does nothing, and no transient window is
// taken.
const clap_plugin_gui_t ClapPlugIn::kGui{
    [](const clap_plugin_t* p, const char* api, bool floating)
    {
        // This check matches the one in ClapEditorView::create.
        return !floating && api && std::strcmp(api, ClapEditorView::nativeApi()) == 0 &&
               of(p).plugIn->hasCustomEditor;
    },
    [](const clap_plugin_t*, const char** api, bool* floating)
    {
        if (!api || !floating)
            return false;
        *api = ClapEditorView::nativeApi();
        *floating = false;
        return true;
    },
    [](const clap_plugin_t* p, const char* api, bool floating)
    {
        ClapPlugIn& self = of(p);
        // A second editor is refused while one exists, and so is a call off the main thread.
        if (self.editor || !self.isMainThread())
            return false;
        auto view = std::make_unique<ClapEditorView>(self, *self.plugIn, *self.host);
        // A view whose create fails is dropped, so the plug-in keeps no editor.
        if (!view->create(api, floating))
            return false;
        self.editor = std::move(view);
        return true;
    },
    [](const clap_plugin_t* p) { of(p).editor.reset(); },
    [](const clap_plugin_t* p, double scale)
    { return of(p).editor && of(p).editor->setScale(scale); },
    [](const clap_plugin_t* p, uint32_t* width, uint32_t* height)
    { return of(p).editor && width && height && of(p).editor->size(*width, *height); },
    [](const clap_plugin_t*) { return false; },
    [](const clap_plugin_t*, clap_gui_resize_hints_t*) { return false; },
    [](const clap_plugin_t* p, uint32_t* width, uint32_t* height)
    { return of(p).editor && width && height && of(p).editor->size(*width, *height); },
    [](const clap_plugin_t* p, uint32_t width, uint32_t height)
    { return of(p).editor && of(p).editor->setSize(width, height); },
    [](const clap_plugin_t* p, const clap_window_t* window)
    { return of(p).editor && window && of(p).editor->setParent(*window); },
    [](const clap_plugin_t*, const clap_window_t*) { return false; },
    [](const clap_plugin_t*, const char*) {},
    [](const clap_plugin_t* p) { return of(p).editor != nullptr; },
    [](const clap_plugin_t* p) { return of(p).editor != nullptr; },
};

const clap_plugin_timer_support_t ClapPlugIn::kTimerSupport{
    [](const clap_plugin_t* p, clap_id timerId)
    {
        ClapPlugIn& self = of(p);
        // Timers and descriptors are forwarded only while an editor with a run loop exists; on
        // Windows there is none.
        if (self.editor && self.editor->runLoop())
            self.editor->runLoop()->onTimer(timerId);
    },
};

const clap_plugin_posix_fd_support_t ClapPlugIn::kFdSupport{
    [](const clap_plugin_t* p, int fd, clap_posix_fd_flags_t)
    {
        ClapPlugIn& self = of(p);
        if (self.editor && self.editor->runLoop())
            self.editor->runLoop()->onFd(fd);
    },
};

// A null or unknown id gives null, which tells the host the extension is absent.
const void* ClapPlugIn::extension(const char* id)
{
    if (!id)
        return nullptr;
    struct Entry
    {
        const char* id;
        const void* extension;
    };
    const Entry entries[] = {
        {CLAP_EXT_PARAMS, &kParams},
        {CLAP_EXT_AUDIO_PORTS, &kAudioPorts},
        {CLAP_EXT_NOTE_PORTS, &kNotePorts},
        {CLAP_EXT_STATE, &kState},
        {CLAP_EXT_LATENCY, &kLatency},
        {CLAP_EXT_TAIL, &kTail},
        {CLAP_EXT_RENDER, &kRender},
        {CLAP_EXT_GUI, &kGui},
        {CLAP_EXT_TIMER_SUPPORT, &kTimerSupport},
        {CLAP_EXT_POSIX_FD_SUPPORT, &kFdSupport},
    };
    // The table is searched in order, by exact string match.
    for (const Entry& entry : entries)
    {
        if (std::strcmp(entry.id, id) == 0)
            return entry.extension;
    }
    return nullptr;
}

} // namespace ClapBinding
