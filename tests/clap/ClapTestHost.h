// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tools/common/ClapPluginLoader.h"

#include "clap/clap.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A CLAP host of our own for the tests: it loads the built .clap through clap_entry, creates
// the one plug-in and offers the host extensions a Linux host offers (parameters, GUI, timer
// and file-descriptor support, thread check). What the plug-in sends it is recorded.
class ClapTestHost
{
public:
    struct OutputEvent
    {
        uint16_t type;
        clap_id paramId;
        double value;
    };

    explicit ClapTestHost(const std::string& path = MURMEX_CLAP_PATH);
    ~ClapTestHost();
    ClapTestHost(const ClapTestHost&) = delete;
    ClapTestHost& operator=(const ClapTestHost&) = delete;

    const clap_plugin_entry_t* entry() const { return loader.entry(); }
    const clap_plugin_factory_t* factory() const { return loader.factory(); }
    const std::string& loadError() const { return loader.error(); }
    // The plug-in, created and initialised; null when that failed.
    const clap_plugin_t* plugin() const { return instance; }

    template <typename Extension> const Extension* extension(const char* id) const
    {
        return static_cast<const Extension*>(instance->get_extension(instance, id));
    }

    // Parameters by id and by name.
    std::optional<clap_param_info_t> paramNamed(const std::string& name) const;
    double value(clap_id id) const;
    std::string text(clap_id id, double value) const;

    bool activate(double sampleRate = 48000.0, uint32_t maxFrames = 4096);
    void deactivate();

    // Sets parameters without audio, as a host does while the transport stands.
    void flush(const std::vector<clap_event_param_value_t>& events = {});

    // Lets the host's GUI loop turn: due timers and readable descriptors.
    void pump(std::chrono::milliseconds duration);
    // Runs what the plug-in asked for with request_callback and request_flush.
    void runRequests();

    size_t timerCount() const { return timers.size(); }
    size_t fdCount() const { return fds.size(); }

    static clap_event_param_value_t paramEvent(clap_id id, double value, uint32_t time = 0);

    std::vector<OutputEvent> outputEvents;
    std::vector<std::pair<uint32_t, uint32_t>> resizeRequests;
    int flushRequests = 0;
    int callbackRequests = 0;

private:
    struct Timer
    {
        clap_id id;
        std::chrono::milliseconds period;
        std::chrono::steady_clock::time_point due;
    };

    static ClapTestHost& of(const clap_host_t* host);
    static const void* hostExtension(const clap_host_t* host, const char* id);

    clap_host_t host{};
    const clap_plugin_t* instance = nullptr;
    bool active = false;
    std::vector<Timer> timers;
    std::vector<int> fds;
    clap_id nextTimerId = 1;
    // Last, so destroyed first: the plug-in may call the host (its timers, its descriptors)
    // until the loader destroys it.
    ClapPluginLoader loader;
};

// Event lists over vectors, as a host hands them to process and flush.
struct InputEvents
{
    std::vector<const clap_event_header_t*> headers;
    clap_input_events_t list{this, &size, &get};

    static uint32_t size(const clap_input_events_t* list);
    static const clap_event_header_t* get(const clap_input_events_t* list, uint32_t index);
};

struct OutputEventList
{
    explicit OutputEventList(std::vector<ClapTestHost::OutputEvent>& target) : events(target) {}
    std::vector<ClapTestHost::OutputEvent>& events;
    clap_output_events_t list{this, &tryPush};

    static bool tryPush(const clap_output_events_t* list, const clap_event_header_t* event);
};
