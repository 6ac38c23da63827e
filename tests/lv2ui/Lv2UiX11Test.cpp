// SPDX-License-Identifier: GPL-3.0-or-later
// The built MurmexDelay_ui.so in a real X server, loaded through lv2ui_descriptor by a host of
// our own: embedded in a host window, turned by idle calls, moved with real pointer input, and
// talking to the plug-in (played by the test) through ports and atom messages.
#include "tests/lv2ui/Lv2UiTestHost.h"

#include "host/lv2/Lv2Protocol.h"

#include "lv2/atom/atom.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// After the test framework, whose names Xlib's macros (None) would clobber.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "tests/X11TestSupport.h"

// Fontconfig and cairo keep a few one-time cache blocks inside the loaded module's libraries
// that they never free; a loaded module's own suppressions are not seen by the leak checker.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:libcairo.so\n";
}

namespace
{
using namespace std::chrono_literals;
using X11TestSupport::childrenOf;
using X11TestSupport::openFileDescriptors;
using X11TestSupport::xdotool;

constexpr uint32_t port(uint32_t listPosition)
{
    return Lv2Protocol::kFirstControlPort + listPosition;
}
// Controls by list position, and where the editor at 100 % shows them.
constexpr uint32_t kFeedbackLeftPort = port(1);
constexpr uint32_t kDiffusionPort = port(8);
constexpr uint32_t kLfoWavePort = port(12);
constexpr uint32_t kDuckingPort = port(17);
constexpr uint32_t kLinkDelayPort = port(32);
constexpr uint32_t kModPowerPort = port(34);
struct Spot
{
    int x;
    int y;
    int half; // half the side of the square looked at
};
constexpr Spot kDuckingKnob{456, 272, 20};
constexpr Spot kFeedbackLeftKnob{272, 192, 20}; // both feedbacks' while linked
constexpr Spot kDelayRightKnob{134, 202, 20};
constexpr Spot kValueDisplay{516, 39, 20};
constexpr Spot kLfoPicture{788, 344, 35};

class Lv2Ui : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no X server (DISPLAY is not set)";
        ASSERT_NE(display, nullptr);
        ASSERT_NE(host.descriptor(), nullptr) << host.loadError();
        parent = newParent();
    }
    void TearDown() override
    {
        host.cleanup();
        if (!display)
            return;
        for (::Window window : parents)
            XDestroyWindow(display, window);
        XSync(display, False);
    }

    // Host windows one below the other, so that none hides another's pixels.
    ::Window newParent()
    {
        const auto top = static_cast<int>(520 * parents.size());
        const ::Window window =
            XCreateSimpleWindow(display, DefaultRootWindow(display), 0, top, 1026, 504, 0, 0, 0);
        XMapWindow(display, window);
        XSync(display, False);
        parents.push_back(window);
        return window;
    }

    // Opened and settled: the first ticks have drawn the window.
    void open(Lv2UiTestHost& uiHost, ::Window window)
    {
        ASSERT_TRUE(uiHost.instantiate(window));
        uiHost.pump(300ms);
    }

    std::vector<uint32_t> pixels(::Window window, const Spot& spot)
    {
        XSync(display, False);
        XImage* image = XGetImage(display, window, spot.x - spot.half, spot.y - spot.half,
                                  2 * spot.half, 2 * spot.half, AllPlanes, ZPixmap);
        std::vector<uint32_t> result;
        if (!image)
            return result;
        for (int row = 0; row < 2 * spot.half; ++row)
            for (int column = 0; column < 2 * spot.half; ++column)
                result.push_back(static_cast<uint32_t>(XGetPixel(image, column, row)));
        XDestroyImage(image);
        return result;
    }

    // The size the window's size hints give as its largest and base size alike (a host that
    // embeds it in a toolkit's window asks them); (0, 0) when they disagree or are missing, or
    // when they carry a least size, which some toolkits then keep as the host window's size.
    std::pair<int, int> hintedSize(::Window window)
    {
        XSizeHints hints{};
        long supplied = 0;
        const long wanted = PMaxSize | PBaseSize;
        if (!XGetWMNormalHints(display, window, &hints, &supplied) ||
            (hints.flags & (wanted | PMinSize)) != wanted || hints.max_width != hints.base_width ||
            hints.max_height != hints.base_height)
            return {0, 0};
        return {hints.base_width, hints.base_height};
    }

    // A press on the spot, five steps of 10 pixels upwards and the release.
    void dragUp(const Spot& spot)
    {
        const std::string window = std::to_string(childrenOf(display, parent).at(0));
        const auto at = [&](int y) {
            return "mousemove --window " + window + " " + std::to_string(spot.x) + " " +
                   std::to_string(y);
        };
        ASSERT_TRUE(xdotool(at(spot.y) + " mousedown 1"));
        host.pump(100ms);
        for (int step = 1; step <= 5; ++step)
        {
            ASSERT_TRUE(xdotool(at(spot.y - 10 * step)));
            host.pump(60ms);
        }
        ASSERT_TRUE(xdotool("mouseup 1"));
        host.pump(200ms);
    }

    Display* const display = X11TestSupport::sharedDisplay();
    Lv2UiTestHost host;
    ::Window parent = 0;
    std::vector<::Window> parents;
};

TEST_F(Lv2Ui, OpensInTheHostsWindowAtZoomTimesScaleFactorAndGreetsThePlugIn)
{
    struct Case
    {
        float scaleFactor;
        std::pair<int, int> size;
    };
    for (const Case& c : {Case{1.0f, {1026, 504}}, Case{1.5f, {1539, 756}}})
    {
        SCOPED_TRACE(c.scaleFactor);
        Lv2UiTestHost uiHost;
        ASSERT_TRUE(uiHost.instantiate(parent, c.scaleFactor));
        EXPECT_TRUE(uiHost.writes.empty()) << "a write before the host's first idle call";
        const std::vector<::Window> children = childrenOf(display, parent);
        ASSERT_EQ(children.size(), 1u);
        EXPECT_EQ(reinterpret_cast<::Window>(uiHost.widget()), children[0]);
        ASSERT_FALSE(uiHost.resizes.empty()) << "the host heard no size";
        EXPECT_EQ(uiHost.resizes.back(), c.size);
        XWindowAttributes attributes;
        XGetWindowAttributes(display, children[0], &attributes);
        EXPECT_EQ(std::make_pair(attributes.width, attributes.height), c.size);
        EXPECT_EQ(hintedSize(children[0]), c.size);
        EXPECT_EQ(uiHost.pump(200ms), 0) << "an open UI is not closed";

        // The hello, and no port: the model's defaults are not the plug-in's values.
        ASSERT_EQ(uiHost.writes.size(), 1u);
        EXPECT_EQ(uiHost.writes[0].protocol, uiHost.urid(LV2_ATOM__eventTransfer));
        ASSERT_EQ(uiHost.messages().size(), 1u);
        EXPECT_EQ(uiHost.messages()[0].type, Lv2Protocol::kEditorHello);
        uiHost.cleanup();
    }
}

TEST_F(Lv2Ui, RefusesAnotherPlugInAndAMissingParentWindow)
{
    EXPECT_FALSE(host.instantiate(parent, 1.0f, "urn:murmex:other"));
    EXPECT_FALSE(host.instantiate(0));
    EXPECT_TRUE(childrenOf(display, parent).empty());
}

// The knob's port (7 + its list position, not its control id) gets rising plain values of its
// range between a touch and its release.
TEST_F(Lv2Ui, ADragOnAKnobWritesItsPortsPlainValuesBetweenTouches)
{
    struct Case
    {
        const char* name;
        Spot knob;
        uint32_t port;
        float before;
        float maximum;
    };
    const Case cases[] = {{"Ducking", kDuckingKnob, kDuckingPort, 0.0f, 100.0f},
                          {"FB Left", kFeedbackLeftKnob, kFeedbackLeftPort, 25.0f, 120.0f}};
    open(host, parent);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        host.writes.clear();
        host.touches.clear();
        dragUp(c.knob);
        const std::vector<float> values = host.controlWrites(c.port);
        ASSERT_GE(values.size(), 2u);
        EXPECT_GT(values.front(), c.before);
        EXPECT_GT(values.back(), values.front());
        EXPECT_LE(values.back(), c.maximum);
        for (const Lv2UiTestHost::Write& write : host.writes)
            EXPECT_TRUE(write.port == c.port || write.port == Lv2Protocol::kEvents) << write.port;
        ASSERT_GE(host.touches.size(), 2u);
        EXPECT_EQ(host.touches.front().port, c.port);
        EXPECT_TRUE(host.touches.front().grabbed);
        EXPECT_EQ(host.touches.back().port, c.port);
        EXPECT_FALSE(host.touches.back().grabbed);
    }
}

// A host's value redraws the editor: the knob, or the section that follows a switch (the
// linked delays show one knob, both once unlinked); the original value draws the original
// picture, so the editor showed the values it opened with. Nothing goes back to the host.
TEST_F(Lv2Ui, TheHostsPortValuesAreDrawnAndNotWrittenBack)
{
    struct Case
    {
        const char* name;
        Spot spot;
        uint32_t port;
        float changed;
        float original;
    };
    const Case cases[] = {{"Ducking", kDuckingKnob, kDuckingPort, 90.0f, 0.0f},
                          {"Link Delay", kDelayRightKnob, kLinkDelayPort, 0.0f, 1.0f}};
    open(host, parent);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<uint32_t> before = pixels(parent, c.spot);
        host.setControl(c.port, c.changed);
        host.pump(200ms);
        EXPECT_NE(pixels(parent, c.spot), before);
        host.setControl(c.port, c.original);
        host.pump(200ms);
        EXPECT_EQ(pixels(parent, c.spot), before);
    }
    EXPECT_TRUE(host.writes.size() == 1 && host.messages().size() == 1) << "only the hello";
}

// The host's echo of the UI's own write leaves the knob where the drag put it.
TEST_F(Lv2Ui, TheEchoOfADragLeavesTheKnobWhereItIs)
{
    open(host, parent);
    dragUp(kDuckingKnob);
    const std::vector<float> written = host.controlWrites(kDuckingPort);
    ASSERT_GE(written.size(), 2u);
    const std::vector<uint32_t> dragged = pixels(parent, kDuckingKnob);
    host.setControl(kDuckingPort, written.back());
    host.pump(100ms);
    EXPECT_EQ(pixels(parent, kDuckingKnob), dragged);
}

// "150%" of the zoom menu asks the host for 1.5 times the size of "100%", and the editor's window
// (the widget) takes it.
TEST_F(Lv2Ui, TheZoomMenuResizesTheHostsWindow)
{
    open(host, parent);
    const std::string window = std::to_string(childrenOf(display, parent).at(0));
    const auto click = [&](int x, int y)
    {
        ASSERT_TRUE(xdotool("mousemove --window " + window + " " + std::to_string(x) + " " +
                            std::to_string(y) + " click 1"));
        host.pump(300ms);
    };
    const int resizeX = static_cast<int>((1340 + 148 / 2) * 0.6); // the RESIZE button
    const int resizeY = static_cast<int>((3 + 54 / 2) * 0.6);
    click(resizeX, resizeY);
    // The current entry, "100%", is highlighted; "125%" and "150%" follow in rows of its height.
    const int column = resizeX + 30;
    std::vector<int> highlighted;
    {
        XWindowAttributes attributes;
        const ::Window editor = childrenOf(display, parent).at(0);
        XGetWindowAttributes(display, editor, &attributes);
        XImage* image = XGetImage(display, editor, column, 0, 1,
                                  static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
        ASSERT_NE(image, nullptr);
        for (int y = 0; y < attributes.height; ++y)
            if ((XGetPixel(image, 0, y) & 0xFFFFFF) == 0x3A6EBE)
                highlighted.push_back(y);
        XDestroyImage(image);
    }
    ASSERT_FALSE(highlighted.empty()) << "the zoom menu did not open";
    const int rowHeight = highlighted.back() - highlighted.front() + 1;
    host.resizes.clear();
    host.writes.clear();
    click(column, (highlighted.front() + highlighted.back()) / 2 + 2 * rowHeight);
    ASSERT_FALSE(host.resizes.empty()) << "the host was not asked for a new size";
    EXPECT_EQ(host.resizes.back(), std::make_pair(1539, 756));
    XWindowAttributes attributes;
    XGetWindowAttributes(display, reinterpret_cast<::Window>(host.widget()), &attributes);
    EXPECT_EQ(std::make_pair(attributes.width, attributes.height), std::make_pair(1539, 756));
    EXPECT_EQ(hintedSize(reinterpret_cast<::Window>(host.widget())), std::make_pair(1539, 756));
    // The window built anew shows the same values, and the host hears none of them.
    for (const Lv2UiTestHost::Write& write : host.writes)
        EXPECT_NE(write.protocol, 0u) << "port " << write.port << " written";
}

// What the editor shows from the audio thread arrives as messages (or, for the LFO wave, as
// its port) and is drawn, the LFO picture while the modulation is on; without them the same
// spots stay as they were.
TEST_F(Lv2Ui, WhatThePlugInReportsIsDrawn)
{
    struct Case
    {
        const char* name;
        Spot spot;
        void (*report)(Lv2UiTestHost&);
    };
    const Case cases[] = {
        {"tempo", kValueDisplay, [](Lv2UiTestHost& h) { h.notify(h.feedAtom(0.0, 133.0)); }},
        {"LFO phase", kLfoPicture,
         [](Lv2UiTestHost& h) { h.notify(h.feedAtom(0.5, std::nullopt)); }},
        {"LFO wave", kLfoPicture, [](Lv2UiTestHost& h) { h.setControl(kLfoWavePort, 3.0f); }},
        {"preset name", kValueDisplay,
         [](Lv2UiTestHost& h) { h.notify(h.presetNameAtom("Slapback")); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Lv2UiTestHost uiHost;
        open(uiHost, parent);
        uiHost.setControl(kModPowerPort, 1.0f);
        uiHost.pump(300ms);
        const std::vector<uint32_t> before = pixels(parent, c.spot);
        uiHost.pump(300ms);
        ASSERT_EQ(pixels(parent, c.spot), before) << "the spot changes by itself";
        c.report(uiHost);
        uiHost.pump(300ms);
        EXPECT_NE(pixels(parent, c.spot), before);
        uiHost.cleanup();
    }
}

// What is cut short, claims more bytes than it has, or is no message of ours is read as
// nothing (the leak and address checker sees any read past its bytes); a sound message after
// them is read.
TEST_F(Lv2Ui, MalformedOrForeignMessagesChangeNothing)
{
    open(host, parent);
    host.setControl(kModPowerPort, 1.0f);
    host.pump(300ms);
    const std::vector<uint32_t> display = pixels(parent, kValueDisplay);
    const std::vector<uint32_t> lfo = pixels(parent, kLfoPicture);

    const std::vector<uint8_t> feed = host.feedAtom(0.5, 133.0);
    const std::vector<uint8_t> cutShort(feed.begin(), feed.begin() + feed.size() / 2);
    // Four bytes more in the object: the start of a property whose header is not there.
    std::vector<uint8_t> partialProperty = feed;
    partialProperty.resize(feed.size() + 4);
    reinterpret_cast<LV2_Atom*>(partialProperty.data())->size += 4;
    // A name without its end, claiming 1000 bytes (the size of the first property's value
    // follows the object's header and the property's key and context, 24 bytes in).
    std::vector<uint8_t> runawayName = host.presetNameAtom("Slapbac");
    runawayName.back() = 'k';
    const uint32_t claimed = 1000;
    std::memcpy(&runawayName[24], &claimed, sizeof claimed);
    const uint32_t intAtom[] = {4, host.urid(LV2_ATOM__Int), 133};
    const auto* intBytes = reinterpret_cast<const uint8_t*>(intAtom);
    for (const auto& atom : {cutShort, partialProperty, runawayName,
                             std::vector<uint8_t>(intBytes, intBytes + sizeof intAtom),
                             std::vector<uint8_t>(feed.begin(), feed.begin() + 4)})
        host.notify(atom);
    host.setControl(Lv2Protocol::kNotify, 133.0f);
    host.pump(300ms);
    EXPECT_EQ(pixels(parent, kValueDisplay), display);
    EXPECT_EQ(pixels(parent, kLfoPicture), lfo);
    EXPECT_EQ(host.pump(20ms), 0);

    host.notify(feed);
    host.pump(300ms);
    EXPECT_NE(pixels(parent, kValueDisplay), display);
    EXPECT_NE(pixels(parent, kLfoPicture), lfo);
}

// The name the plug-in restored is the editor's; an edit marks it modified, and the plug-in
// hears that (it keeps the name with its state).
TEST_F(Lv2Ui, AnEditAfterTheRestoredPresetNameSendsTheModifiedName)
{
    open(host, parent);
    host.notify(host.presetNameAtom("Slapback"));
    host.pump(100ms);
    host.writes.clear();
    dragUp(kDuckingKnob);
    std::vector<std::string> names;
    for (const auto& message : host.messages())
    {
        EXPECT_EQ(message.type, Lv2Protocol::kEditorState);
        names.push_back(message.presetName.value_or("(none)"));
    }
    EXPECT_EQ(names, std::vector<std::string>{"Slapback*"});
}

// A preset the editor's browser loads goes to the host as the port values it changes, and its
// name to the plug-in.
TEST_F(Lv2Ui, APresetLoadedInTheEditorWritesItsValuesAndName)
{
    const std::filesystem::path user = std::filesystem::path(std::getenv("XDG_DOCUMENTS_DIR")) /
                                       "ZarnikDale/MurmexDelay/Presets/User";
    std::filesystem::create_directories(user);
    std::ofstream(user / "Second.txt", std::ios::binary)
        << "Author:x\r\nDescription:y\r\nDucking:18:0.8\r\nDiffusion:9:0.0\r\n";
    open(host, parent);
    const std::string window = std::to_string(childrenOf(display, parent).at(0));
    // At nominal pixels of the editor at 100 % (0.6).
    const auto click = [&](double x, double y)
    {
        ASSERT_TRUE(xdotool("mousemove --window " + window + " " +
                            std::to_string(static_cast<int>(x * 0.6)) + " " +
                            std::to_string(static_cast<int>(y * 0.6)) + " click 1"));
        host.pump(300ms);
    };
    click(1260, 33); // PRESETS: the folder "User" is chosen, "Second" its first preset
    host.writes.clear();
    click(452, 286);
    EXPECT_EQ(host.controlWrites(kDuckingPort), std::vector<float>{80.0f});
    EXPECT_TRUE(host.controlWrites(kDiffusionPort).empty()) << "a value the model holds";
    std::vector<std::string> names;
    for (const auto& message : host.messages())
        names.push_back(message.presetName.value_or("(none)"));
    EXPECT_EQ(names, std::vector<std::string>{"Second"});
}

// The editor's browser offers the factory presets the LV2 bundle ships, as it does in the other
// formats' bundles.
TEST_F(Lv2Ui, OpeningInstallsTheBundlesFactoryPresetsForTheBrowser)
{
    open(host, parent);
    const std::filesystem::path factory = std::filesystem::path(std::getenv("XDG_DOCUMENTS_DIR")) /
                                          "ZarnikDale/MurmexDelay/Presets/Factory";
    EXPECT_TRUE(std::filesystem::is_regular_file(factory / "Slapback.txt"));
    EXPECT_TRUE(std::filesystem::is_regular_file(factory / "Phaser Dub.txt"));
}

// Each UI has its own model and editor: a value for one moves only its knob, and the other
// keeps running (its timers and window included) after the first is gone.
TEST_F(Lv2Ui, TwoInstancesKeepTheirOwnEditors)
{
    const ::Window otherParent = newParent();
    Lv2UiTestHost other;
    open(host, parent);
    open(other, otherParent);
    const std::vector<uint32_t> knob = pixels(parent, kDuckingKnob);
    const std::vector<uint32_t> otherKnob = pixels(otherParent, kDuckingKnob);

    host.setControl(kDuckingPort, 90.0f);
    host.pump(100ms);
    other.pump(100ms);
    EXPECT_NE(pixels(parent, kDuckingKnob), knob);
    EXPECT_EQ(pixels(otherParent, kDuckingKnob), otherKnob);

    host.cleanup();
    other.setControl(kDuckingPort, 60.0f);
    other.pump(200ms);
    EXPECT_NE(pixels(otherParent, kDuckingKnob), otherKnob);
    EXPECT_EQ(childrenOf(display, otherParent).size(), 1u);
}

TEST_F(Lv2Ui, TwentyInstantiateAndCleanupCyclesLeaveNoWindowOrDescriptorBehind)
{
    const auto cycle = [this]
    {
        ASSERT_TRUE(host.instantiate(parent));
        host.pump(20ms);
        host.cleanup();
        XSync(display, False);
        EXPECT_TRUE(childrenOf(display, parent).empty());
    };
    cycle();
    const int descriptors = openFileDescriptors();
    for (int round = 0; round < 20; ++round)
        cycle();
    EXPECT_EQ(openFileDescriptors(), descriptors);
}

} // namespace
