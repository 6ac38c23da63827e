// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CPlugIn.h"
#include "core/MainThreadWrites.h"
#include "host/clap/ClapParameters.h"
#include "host/clap/EditorEventQueue.h"

#include "clap/ext/audio-ports.h"
#include "clap/ext/gui.h"
#include "clap/ext/latency.h"
#include "clap/ext/note-ports.h"
#include "clap/ext/posix-fd-support.h"
#include "clap/ext/render.h"
#include "clap/ext/state.h"
#include "clap/ext/tail.h"
#include "clap/ext/thread-check.h"
#include "clap/ext/timer-support.h"
#include "clap/plugin.h"
#include "clap/stream.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace ClapBinding
{

class ClapEditorView;

// One CLAP plug-in instance hosting one plug-in object. It translates between the host and the
// plug-in (ports, parameter events, transport, MIDI, bypass, state, GUI) and decides nothing
// itself: the state record, value writes and MIDI handling are the plug-in object's own.
//
// Threads: process() and, while the plug-in is active, flush run on the audio thread; every
// other call on the main thread. Main-thread writes while active reach the engine at the
// start of the next block.
class ClapPlugIn
{
public:
    // Null when the plug-in object cannot be made.
    static const clap_plugin_t* create(const clap_host_t* host,
                                       const clap_plugin_descriptor_t* descriptor);

    // The editor's gestures, on the main thread; `position` is the control's list position and
    // `normalized` includes the control's taper.
    void editorGesture(uint32_t position, bool begin);
    void editorValue(uint32_t position, double normalized);

private:
    ClapPlugIn(const clap_host_t* host, const clap_plugin_descriptor_t* descriptor,
               std::unique_ptr<CPlugIn> plugIn);
    ~ClapPlugIn();

    static ClapPlugIn& of(const clap_plugin_t* plugin);
    static const void* extension(const char* id);

    bool init();
    bool activate(double sampleRate, uint32_t maxFrames);
    void deactivate();
    void reset();
    clap_process_status process(const clap_process_t& process);
    void flush(const clap_input_events_t* in, const clap_output_events_t* out);
    void onMainThread();

    void applyEvent(const clap_event_header_t& header);
    void applyParamValue(const clap_event_param_value_t& event);
    void applyMidi(const clap_event_midi_t& event);
    void applyTransport(const clap_event_transport_t& transport);
    void renderRange(const clap_process_t& process, uint32_t begin, uint32_t end);
    // Lets the editor show what the audio thread changed, on the main thread.
    void markEditorStale();
    void sendEditorEvents();

    bool saveState(const clap_ostream_t& stream) const;
    bool loadState(const clap_istream_t& stream);
    uint32_t tailSamples() const;
    bool isMainThread() const;

    // The extensions' entry points.
    static const clap_plugin_params_t kParams;
    static const clap_plugin_audio_ports_t kAudioPorts;
    static const clap_plugin_note_ports_t kNotePorts;
    static const clap_plugin_state_t kState;
    static const clap_plugin_latency_t kLatency;
    static const clap_plugin_tail_t kTail;
    static const clap_plugin_render_t kRender;
    static const clap_plugin_gui_t kGui;
    static const clap_plugin_timer_support_t kTimerSupport;
    static const clap_plugin_posix_fd_support_t kFdSupport;

    clap_plugin_t plugin;
    const clap_host_t* host;
    const clap_host_params_t* hostParams = nullptr;
    const clap_host_thread_check_t* threadCheck = nullptr;
    std::unique_ptr<CPlugIn> plugIn;
    MainThreadWrites mainThreadWrites;
    std::atomic<bool> bypass{false};
    std::atomic<bool> editorStale{false};
    ClapParameters parameters;
    EditorEventQueue editorEvents;
    std::unique_ptr<ClapEditorView> editor;
    double sampleRate = 44100.0;
    bool active = false;
    std::atomic<bool> processing{false};
};

} // namespace ClapBinding
