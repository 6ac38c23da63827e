// SPDX-License-Identifier: GPL-3.0-or-later
// The built MurmexDelay.clap's editor in a real X server through the GUI extension: embedded in
// a host window, driven by the host's timer and descriptor support, moved with real pointer
// input, and opened and closed many times.
#include "tests/clap/ClapTestHost.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// After the test framework, whose names Xlib's macros (None) would clobber.
#include <X11/Xlib.h>

#include "tests/X11TestSupport.h"

// Fontconfig and cairo keep a few one-time cache blocks inside the loaded module's libraries
// that they never free; a loaded module's own suppressions are not seen by the leak checker.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:libcairo.so\n";
}

namespace
{
using X11TestSupport::childrenOf;
using X11TestSupport::openFileDescriptors;
using X11TestSupport::xdotool;

// "Ducking" (control id 18): its knob's centre in the editor at 100 %.
constexpr clap_id kDuckingId = 18;
constexpr int kDuckingX = 456;
constexpr int kDuckingY = 272;

class ClapEditor : public ::testing::Test
{
protected:
    // One connection for the whole suite, as a host keeps one: an X server that sees its last
    // client leave resets itself, and refuses the connections that come meanwhile.
    static void SetUpTestSuite()
    {
        if (std::getenv("DISPLAY"))
            display = XOpenDisplay(nullptr);
    }

    static void TearDownTestSuite()
    {
        if (display)
            XCloseDisplay(display);
        display = nullptr;
    }

    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no X server (DISPLAY is not set)";
        ASSERT_NE(host.plugin(), nullptr) << host.loadError();
        gui = host.extension<clap_plugin_gui_t>(CLAP_EXT_GUI);
        ASSERT_NE(gui, nullptr);
        ASSERT_NE(display, nullptr);
        parent = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1026, 504, 0, 0, 0);
        XMapWindow(display, parent);
        XSync(display, False);
    }

    void TearDown() override
    {
        if (parent)
            XDestroyWindow(display, parent);
        XSync(display, False);
    }

    bool open()
    {
        const clap_plugin_t* plugin = host.plugin();
        if (!gui->create(plugin, CLAP_WINDOW_API_X11, false))
            return false;
        clap_window_t window{};
        window.api = CLAP_WINDOW_API_X11;
        window.x11 = parent;
        return gui->set_parent(plugin, &window) && gui->show(plugin);
    }

    void close()
    {
        gui->hide(host.plugin());
        gui->destroy(host.plugin());
        XSync(display, False);
    }

    ClapTestHost host;
    const clap_plugin_gui_t* gui = nullptr;
    static inline Display* display = nullptr;
    ::Window parent = 0;
};

} // namespace

TEST_F(ClapEditor, OffersAnEmbeddedX11EditorOnly)
{
    const clap_plugin_t* plugin = host.plugin();
    EXPECT_TRUE(gui->is_api_supported(plugin, CLAP_WINDOW_API_X11, false));
    EXPECT_FALSE(gui->is_api_supported(plugin, CLAP_WINDOW_API_X11, true));
    EXPECT_FALSE(gui->is_api_supported(plugin, CLAP_WINDOW_API_WAYLAND, false));
    const char* api = nullptr;
    bool floating = true;
    ASSERT_TRUE(gui->get_preferred_api(plugin, &api, &floating));
    EXPECT_STREQ(api, CLAP_WINDOW_API_X11);
    EXPECT_FALSE(floating);
    EXPECT_FALSE(gui->create(plugin, CLAP_WINDOW_API_X11, true));
}

TEST_F(ClapEditor, ARealDragOnAKnobReachesTheHostAsAGestureWithValues)
{
    ASSERT_TRUE(open());
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(gui->get_size(host.plugin(), &width, &height));
    EXPECT_EQ(width, 1026u);
    EXPECT_EQ(height, 504u);
    EXPECT_GT(host.timerCount(), 0u) << "the editor's timers run in the host's loop";
    EXPECT_GT(host.fdCount(), 0u) << "the X connection is watched by the host";
    host.pump(std::chrono::milliseconds(300));
    const double before = host.value(kDuckingId);
    host.outputEvents.clear();

    const std::string window = std::to_string(childrenOf(display, parent).at(0));
    ASSERT_TRUE(xdotool("mousemove --window " + window + " " + std::to_string(kDuckingX) + " " +
                        std::to_string(kDuckingY) + " mousedown 1"));
    host.pump(std::chrono::milliseconds(100));
    for (int step = 1; step <= 5; ++step)
    {
        ASSERT_TRUE(xdotool("mousemove --window " + window + " " + std::to_string(kDuckingX) + " " +
                            std::to_string(kDuckingY - 10 * step)));
        host.pump(std::chrono::milliseconds(60));
    }
    ASSERT_TRUE(xdotool("mouseup 1"));
    host.pump(std::chrono::milliseconds(200));

    // Without audio running, the plug-in asked for flushes, which carried the events.
    const auto& events = host.outputEvents;
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events.front().type, CLAP_EVENT_PARAM_GESTURE_BEGIN);
    EXPECT_EQ(events.back().type, CLAP_EVENT_PARAM_GESTURE_END);
    for (const auto& event : events)
        EXPECT_EQ(event.paramId, kDuckingId);
    EXPECT_EQ(events[events.size() - 2].type, CLAP_EVENT_PARAM_VALUE);
    EXPECT_GT(events[events.size() - 2].value, before);
    EXPECT_EQ(host.value(kDuckingId), events[events.size() - 2].value);
    close();
}

TEST_F(ClapEditor, TwentyOpenAndCloseCyclesLeaveNoWindowTimerOrDescriptorBehind)
{
    const auto cycle = [this]
    {
        ASSERT_TRUE(open());
        EXPECT_EQ(childrenOf(display, parent).size(), 1u);
        host.pump(std::chrono::milliseconds(20));
        close();
        EXPECT_TRUE(childrenOf(display, parent).empty());
        EXPECT_EQ(host.timerCount(), 0u);
        EXPECT_EQ(host.fdCount(), 0u);
    };
    cycle();
    const int descriptors = openFileDescriptors();
    for (int round = 0; round < 20; ++round)
        cycle();
    EXPECT_EQ(openFileDescriptors(), descriptors);
}
