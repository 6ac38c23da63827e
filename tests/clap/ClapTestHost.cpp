// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/clap/ClapTestHost.h"

#ifdef _WIN32
#include <windows.h>

#include <filesystem>
#else
#include <poll.h>
#endif

#include <cstring>
#include <thread>
#include <vector>

namespace
{
// Rescan and clear requests are ignored. request_flush only increments flushRequests, and
// runRequests performs the actual flush later on the test's thread.
const clap_host_params_t kHostParams{
    [](const clap_host_t*, clap_param_rescan_flags) {},
    [](const clap_host_t*, clap_id, clap_param_clear_flags) {},
    [](const clap_host_t* host)
    {
        auto& self = *static_cast<ClapTestHost*>(host->host_data);
        ++self.flushRequests;
    },
};

// Reports every call as coming from the main thread and none from the audio thread, including
// calls the tests make into process.
const clap_host_thread_check_t kThreadCheck{
    [](const clap_host_t*) { return true; },
    [](const clap_host_t*) { return false; },
};
#ifdef _WIN32
// A path relative to the test program, the way the Windows tests find the built plug-in.
std::string libraryPath(const std::string& relative)
{
    // 32768 wide characters fits the longest extended Windows path; a null module handle gives the
    // test executable's own path.
    std::vector<wchar_t> program(32768);
    GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size()));
    // lexically_normal folds any ".." in the relative part without touching the disk.
    return (std::filesystem::path(program.data()).parent_path() / relative)
        .lexically_normal()
        .string();
}
#else
std::string libraryPath(const std::string& path)
{
    return path;
}
#endif
} // namespace

uint32_t InputEvents::size(const clap_input_events_t* list)
{
    // ctx points back to the owning InputEvents, set when its list member was initialised.
    return static_cast<uint32_t>(static_cast<const InputEvents*>(list->ctx)->headers.size());
}

const clap_event_header_t* InputEvents::get(const clap_input_events_t* list, uint32_t index)
{
    // at() throws on an out-of-range index instead of reading past the vector.
    return static_cast<const InputEvents*>(list->ctx)->headers.at(index);
}

// Records only parameter values and gesture begin/end; gestures carry a value of 0.0. Every other
// event type is dropped, but the function still returns true, so the plug-in sees success.
bool OutputEventList::tryPush(const clap_output_events_t* list, const clap_event_header_t* event)
{
    // ctx is a const pointer, but events is a reference member, so pushing through it still
    // changes the target vector.
    auto& events = static_cast<const OutputEventList*>(list->ctx)->events;
    if (event->type == CLAP_EVENT_PARAM_VALUE)
    {
        const auto* value = reinterpret_cast<const clap_event_param_value_t*>(event);
        events.push_back({event->type, value->param_id, value->value});
    }
    else if (event->type == CLAP_EVENT_PARAM_GESTURE_BEGIN ||
             event->type == CLAP_EVENT_PARAM_GESTURE_END)
    {
        const auto* gesture = reinterpret_cast<const clap_event_param_gesture_t*>(event);
        events.push_back({event->type, gesture->param_id, 0.0});
    }
    return true;
}

// The loader is built from the resolved path first. The host struct is filled in completely before
// createPlugin receives it.
ClapTestHost::ClapTestHost(const std::string& path) : loader(libraryPath(path))
{
    host.clap_version = CLAP_VERSION;
    host.host_data = this;
    host.name = "murmex test host";
    host.vendor = "ZarnikDale";
    host.url = "";
    host.version = "1";
    host.get_extension = &hostExtension;
    host.request_restart = [](const clap_host_t*) {};
    host.request_process = [](const clap_host_t*) {};
    // Only counted here; runRequests calls on_main_thread later.
    host.request_callback = [](const clap_host_t* h) { ++of(h).callbackRequests; };

    instance = loader.createPlugin(host);
}

ClapTestHost::~ClapTestHost()
{
    // Stops processing and deactivates before the members are destroyed and the loader tears the
    // plug-in down.
    if (instance)
        deactivate();
}

ClapTestHost& ClapTestHost::of(const clap_host_t* host)
{
    // host_data was set to this in the constructor.
    return *static_cast<ClapTestHost*>(host->host_data);
}

// The tables are static and shared by every host instance; each callback finds its own host
// through of(h). Unknown ids return null, telling the plug-in the extension is absent.
const void* ClapTestHost::hostExtension(const clap_host_t*, const char* id)
{
    static const clap_host_gui_t gui{
        [](const clap_host_t*) {},
        [](const clap_host_t* h, uint32_t width, uint32_t height)
        {
            // Records the requested size and accepts it, so tests can check the size the editor
            // asked for.
            of(h).resizeRequests.emplace_back(width, height);
            return true;
        },
        [](const clap_host_t*) { return true; },
        [](const clap_host_t*) { return true; },
        [](const clap_host_t*, bool) {},
    };
    static const clap_host_timer_support_t timerSupport{
        [](const clap_host_t* h, uint32_t period, clap_id* timerId)
        {
            ClapTestHost& self = of(h);
            *timerId = self.nextTimerId++;
            const std::chrono::milliseconds interval(period);
            self.timers.push_back(
                {*timerId, interval, std::chrono::steady_clock::now() + interval});
            return true;
        },
        [](const clap_host_t* h, clap_id timerId)
        {
            auto& timers = of(h).timers;
            // Removes every timer with that id and returns true even if none matched.
            std::erase_if(timers, [timerId](const Timer& timer) { return timer.id == timerId; });
            return true;
        },
    };
    static const clap_host_posix_fd_support_t fdSupport{
        [](const clap_host_t* h, int fd, clap_posix_fd_flags_t)
        {
            of(h).fds.push_back(fd);
            return true;
        },
        [](const clap_host_t*, int, clap_posix_fd_flags_t) { return true; },
        [](const clap_host_t* h, int fd)
        {
            std::erase(of(h).fds, fd);
            return true;
        },
    };
    if (std::strcmp(id, CLAP_EXT_PARAMS) == 0)
        return &kHostParams;
    if (std::strcmp(id, CLAP_EXT_THREAD_CHECK) == 0)
        return &kThreadCheck;
    if (std::strcmp(id, CLAP_EXT_GUI) == 0)
        return &gui;
    if (std::strcmp(id, CLAP_EXT_TIMER_SUPPORT) == 0)
        return &timerSupport;
    if (std::strcmp(id, CLAP_EXT_POSIX_FD_SUPPORT) == 0)
        return &fdSupport;
    return nullptr;
}

std::optional<clap_param_info_t> ClapTestHost::paramNamed(const std::string& name) const
{
    const auto* params = extension<clap_plugin_params_t>(CLAP_EXT_PARAMS);
    // Linear scan that returns the first parameter whose name matches; entries whose get_info
    // fails are skipped.
    for (uint32_t index = 0; index < params->count(instance); ++index)
    {
        clap_param_info_t info{};
        if (params->get_info(instance, index, &info) && name == info.name)
            return info;
    }
    return std::nullopt;
}

double ClapTestHost::value(clap_id id) const
{
    // Stays -1.0 if get_value writes nothing, because its result is ignored.
    double result = -1.0;
    extension<clap_plugin_params_t>(CLAP_EXT_PARAMS)->get_value(instance, id, &result);
    return result;
}

std::string ClapTestHost::text(clap_id id, double value) const
{
    char buffer[CLAP_NAME_SIZE] = {};
    if (!extension<clap_plugin_params_t>(CLAP_EXT_PARAMS)
             ->value_to_text(instance, id, value, buffer, sizeof buffer))
        return "<none>";
    return buffer;
}

bool ClapTestHost::activate(double sampleRate, uint32_t maxFrames)
{
    // Minimum frame count 1, maximum maxFrames. active records activate's result on its own, so
    // deactivate still runs if only start_processing fails.
    active = instance->activate(instance, sampleRate, 1, maxFrames);
    return active && instance->start_processing(instance);
}

void ClapTestHost::deactivate()
{
    // Safe to call twice; the destructor depends on this.
    if (!active)
        return;
    instance->stop_processing(instance);
    instance->deactivate(instance);
    active = false;
}

void ClapTestHost::flush(const std::vector<clap_event_param_value_t>& events)
{
    InputEvents in;
    // The headers point into the caller's vector, which outlives the flush call. Any output events
    // are appended to outputEvents.
    for (const auto& event : events)
        in.headers.push_back(&event.header);
    OutputEventList out(outputEvents);
    extension<clap_plugin_params_t>(CLAP_EXT_PARAMS)->flush(instance, &in.list, &out.list);
}

void ClapTestHost::runRequests()
{
    if (callbackRequests > 0)
    {
        // Reset before the call, so a request made during on_main_thread is kept for the next run
        // instead of being lost.
        callbackRequests = 0;
        instance->on_main_thread(instance);
    }
    if (flushRequests > 0)
    {
        // Flushes with an empty input list, which gives the plug-in a chance to send its pending
        // output events.
        flushRequests = 0;
        flush();
    }
}

void ClapTestHost::pump(std::chrono::milliseconds duration)
{
    const auto* timerSupport = extension<clap_plugin_timer_support_t>(CLAP_EXT_TIMER_SUPPORT);
    const auto* fdSupport = extension<clap_plugin_posix_fd_support_t>(CLAP_EXT_POSIX_FD_SUPPORT);
    const auto end = std::chrono::steady_clock::now() + duration;
    // Each pass handles descriptors, due timers and requests, then sleeps 5 ms, so a timer fires
    // at most once per pass.
    while (std::chrono::steady_clock::now() < end)
    {
#ifdef _WIN32
        // Windows editors run in the thread's own message loop.
        (void)fdSupport;
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
#else
        // Copies: a callback may register or unregister.
        for (const int fd : std::vector<int>(fds))
        {
            pollfd watched{fd, POLLIN, 0};
            // A zero timeout only checks readiness and never blocks the loop.
            if (poll(&watched, 1, 0) > 0)
                fdSupport->on_fd(instance, fd, CLAP_POSIX_FD_READ);
        }
#endif
        const auto now = std::chrono::steady_clock::now();
        // Iterates over a copy because on_timer may register or unregister timers.
        for (const Timer timer : std::vector<Timer>(timers))
        {
            if (timer.due > now)
                continue;
            for (Timer& registered : timers)
            {
                if (registered.id == timer.id)
                    registered.due = now + registered.period;
            }
            timerSupport->on_timer(instance, timer.id);
        }
        runRequests();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

clap_event_param_value_t ClapTestHost::paramEvent(clap_id id, double value, uint32_t time)
{
    clap_event_param_value_t event{};
    // Header fields: size, sample offset, core event space, parameter-value type, no flags.
    event.header = {sizeof event, time, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0};
    event.param_id = id;
    // The -1 values are CLAP wildcards, so the value applies to every note, port, channel and key.
    event.note_id = -1;
    event.port_index = -1;
    event.channel = -1;
    event.key = -1;
    event.value = value;
    return event;
}
