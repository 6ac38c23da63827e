// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/render/ClapPluginRenderer.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace
{

// Presents a list of event headers to the plug-in as CLAP input events; the list's context is this
// object, so it must stay where it was built while the plug-in reads it.
struct EventList
{
    std::vector<const clap_event_header_t*> headers;
    clap_input_events_t list{
        this,
        [](const clap_input_events_t* l)
        { return static_cast<uint32_t>(static_cast<const EventList*>(l->ctx)->headers.size()); },
        [](const clap_input_events_t* l, uint32_t index)
        { return static_cast<const EventList*>(l->ctx)->headers[index]; }};
};

// Accepts and drops every event the plug-in emits, reporting success each time.
const clap_output_events_t kIgnoredOutput{
    nullptr, [](const clap_output_events_t*, const clap_event_header_t*) { return true; }};

// Builds a value change at the start of the block (time 0); the -1 note id, port, channel and key
// make it apply to every note and channel.
clap_event_param_value_t paramValue(clap_id id, double value)
{
    clap_event_param_value_t event{};
    event.header = {sizeof event, 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0};
    event.param_id = id;
    event.note_id = -1;
    event.port_index = -1;
    event.channel = -1;
    event.key = -1;
    event.value = value;
    return event;
}

} // namespace

// product is declared before controls, so its control list is ready when copied here.
ClapPluginRenderer::ClapPluginRenderer(const std::string& path)
    : controls(product.describeControls()), loader(path)
{
    host.clap_version = CLAP_VERSION;
    host.host_data = this;
    host.name = "murmex-render";
    host.vendor = "ZarnikDale";
    host.url = "";
    host.version = "1";
    // The host offers no extensions, and the plug-in's restart, process and callback requests are
    // ignored.
    host.get_extension = [](const clap_host_t*, const char*) -> const void* { return nullptr; };
    host.request_restart = [](const clap_host_t*) {};
    host.request_process = [](const clap_host_t*) {};
    host.request_callback = [](const clap_host_t*) {};
}

std::unique_ptr<ClapPluginRenderer> ClapPluginRenderer::load(const std::string& path,
                                                             std::string& error)
{
    // The constructor is private, hence new rather than make_unique.
    std::unique_ptr<ClapPluginRenderer> renderer(new ClapPluginRenderer(path));
    renderer->plugin = renderer->loader.createPlugin(renderer->host);
    if (!renderer->plugin)
    {
        // On failure the half-built renderer is destroyed; with no plug-in its destructor skips
        // stop.
        error = renderer->loader.error();
        return nullptr;
    }
    return renderer;
}

ClapPluginRenderer::~ClapPluginRenderer()
{
    if (plugin)
        stop();
}

void ClapPluginRenderer::stop()
{
    // Returns at once unless running, so a second call, or a call after a failed start, does
    // nothing.
    if (!active)
        return;
    plugin->stop_processing(plugin);
    plugin->deactivate(plugin);
    active = false;
}

std::vector<ControlDescription> ClapPluginRenderer::describeControls() const
{
    return controls;
}

// Hands the tempo over first and the control values after it (synced note values are limited
// against the tempo), in empty blocks, then starts again so that every smoother starts at its
// control's value instead of gliding from the default.
bool ClapPluginRenderer::start(const RenderSetup& setup, std::string& error)
{
    if (setup.sampleRate <= 0 || setup.maxBlockFrames <= 0)
    {
        error = "the sample rate and block size must be positive";
        return false;
    }
    sampleRate = setup.sampleRate;
    // A zeroed transport has no flags, so blocks are sent without a transport unless a tempo is
    // given.
    transport = {};
    transport.header = {sizeof transport, 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_TRANSPORT, 0};
    if (setup.tempoBpm)
    {
        transport.flags = CLAP_TRANSPORT_HAS_TEMPO | CLAP_TRANSPORT_IS_PLAYING;
        transport.tempo = *setup.tempoBpm;
    }
    const auto maxFrames = static_cast<uint32_t>(setup.maxBlockFrames);
    // The plug-in is asked to accept blocks of 1 to maxBlockFrames frames.
    if (!plugin->activate(plugin, sampleRate, 1, maxFrames) || !plugin->start_processing(plugin))
    {
        error = "the plug-in refused to start at " + std::to_string(setup.sampleRate) + " Hz";
        return false;
    }
    active = true;
    std::vector<clap_event_param_value_t> values;
    for (const ControlValue& value : setup.controlValues)
    {
        // Values whose position lies outside the control list are dropped without an error.
        if (value.position < controls.size())
            values.push_back(paramValue(controls[value.position].id, value.plainValue));
    }
    processBlock(nullptr, nullptr, 0, {});
    processBlock(nullptr, nullptr, 0, values);
    plugin->stop_processing(plugin);
    plugin->deactivate(plugin);
    active = plugin->activate(plugin, sampleRate, 1, maxFrames) && plugin->start_processing(plugin);
    // Steady time restarts at zero for the render; the empty blocks above added no frames, but
    // earlier renders may have.
    framesDone = 0;
    if (!active)
        error = "the plug-in refused to start again";
    return active;
}

bool ClapPluginRenderer::processBlock(float** inputs, float** outputs, uint32_t frames,
                                      const std::vector<clap_event_param_value_t>& events)
{
    EventList in;
    for (const auto& event : events)
        in.headers.push_back(&event.header);
    // Each side is one port with two channels when a buffer is given, or with zero channels when
    // it is null.
    clap_audio_buffer_t inBuffer{inputs, nullptr, inputs ? 2u : 0u, 0, 0};
    clap_audio_buffer_t outBuffer{outputs, nullptr, outputs ? 2u : 0u, 0, 0};
    clap_process_t process{};
    // Steady time counts the frames of all earlier blocks: with 256-frame blocks the fourth block
    // starts at 768.
    process.steady_time = static_cast<int64_t>(framesDone);
    process.frames_count = frames;
    process.transport = transport.flags ? &transport : nullptr;
    process.audio_inputs = &inBuffer;
    process.audio_outputs = &outBuffer;
    process.audio_inputs_count = 1;
    process.audio_outputs_count = 1;
    process.in_events = &in.list;
    process.out_events = &kIgnoredOutput;
    const bool processed = plugin->process(plugin, &process) != CLAP_PROCESS_ERROR;
    // Advances even when the plug-in reports an error.
    framesDone += frames;
    return processed;
}

bool ClapPluginRenderer::process(float** inputs, float** outputs, int32_t frames)
{
    // A negative count is rejected before it could wrap in the unsigned conversion.
    return frames >= 0 && processBlock(inputs, outputs, static_cast<uint32_t>(frames), {});
}

double ClapPluginRenderer::plainFromNormalized(uint32_t position, double normalized) const
{
    return product.plainFromNormalized(position, normalized);
}

double ClapPluginRenderer::normalizedFromPlain(uint32_t position, double plainValue) const
{
    return product.normalizedFromPlain(position, plainValue);
}

bool ClapPluginRenderer::readStateFile(const std::string& path, std::string& error)
{
    // A missing or unreadable file gives no bytes, which the check below reports as a refused
    // state.
    std::ifstream file(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    struct Reader
    {
        const std::vector<char>& bytes;
        size_t position = 0;
    } reader{bytes};
    // Each read hands over at most the bytes left, so a read at the end returns 0, which ends the
    // stream for the plug-in.
    const clap_istream_t stream{&reader, [](const clap_istream_t* s, void* buffer, uint64_t size)
                                {
                                    auto& r = *static_cast<Reader*>(s->ctx);
                                    const uint64_t count =
                                        std::min<uint64_t>(size, r.bytes.size() - r.position);
                                    std::memcpy(buffer, r.bytes.data() + r.position, count);
                                    r.position += count;
                                    return static_cast<int64_t>(count);
                                }};
    const auto* state = extension<clap_plugin_state_t>(CLAP_EXT_STATE);
    if (bytes.empty() || !state || !state->load(plugin, &stream))
    {
        error = "the plug-in refused the state in \"" + path + "\"";
        return false;
    }
    return true;
}

bool ClapPluginRenderer::writeStateFile(const std::string& path, std::string& error)
{
    std::vector<char> bytes;
    // Appends everything the plug-in writes and reports all of it as written.
    const clap_ostream_t stream{&bytes, [](const clap_ostream_t* s, const void* data, uint64_t size)
                                {
                                    auto& target = *static_cast<std::vector<char>*>(s->ctx);
                                    const auto* first = static_cast<const char*>(data);
                                    target.insert(target.end(), first, first + size);
                                    return static_cast<int64_t>(size);
                                }};
    const auto* state = extension<clap_plugin_state_t>(CLAP_EXT_STATE);
    // The state is gathered in memory first, so the file is opened and truncated only once the
    // plug-in has given one.
    if (!state || !state->save(plugin, &stream))
    {
        error = "the plug-in gave no state";
        return false;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    // Checked after close so that a failure while flushing is caught too.
    if (!file)
    {
        error = "cannot write the state file \"" + path + "\"";
        return false;
    }
    return true;
}
