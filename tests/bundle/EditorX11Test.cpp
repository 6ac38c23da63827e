// SPDX-License-Identifier: GPL-3.0-or-later
// The built bundle's editor in a real X server: created with createView("editor") through the
// loaded module, attached to a host window, driven by the host's Linux run loop (the idle-driven
// frame), moved with real pointer input, and opened and closed many times.
#include "tests/bundle/LoadedModule.h"
#include "tests/bundle/Vst3Instance.h"

#include "host/vst3/sdk/IdlePlugFrame.h"
#include "pluginterfaces/gui/iplugview.h"
#include <pluginterfaces/fst/fst.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// After the test framework, whose names Xlib's macros (None) would clobber.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's running total of live heap bytes (its allocator interface).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

using namespace Steinberg;
using namespace Steinberg::Vst;

// Fontconfig and cairo keep a few one-time cache blocks inside the loaded module's libraries
// that they never free (the kit suppresses the same in programs that link it; a loaded module's
// suppressions are not seen by the leak checker).
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:libcairo.so\n";
}

namespace
{
using EntryFunction = bool (*)(void*);
using ExitFunction = bool (*)();
using FactoryFunction = IPluginFactory* (*)();

constexpr unsigned char kReleasedClassId[16] = {0x6A, 0x3F, 0x19, 0xC2, 0x84, 0xD5, 0x4B, 0x7E,
                                                0xA1, 0xE0, 0xC3, 0xB9, 0x5F, 0x2D, 0x70, 0x86};
// "Ducking": control id 18 at list position 17, so the host must hear position 17. Its knob's
// centre in the editor at 100 %.
constexpr ParamID kDuckingPosition = 17;
constexpr int kDuckingX = 456;
constexpr int kDuckingY = 272;

bool xdotool(const std::string& arguments)
{
    return std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

int openFileDescriptors()
{
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

size_t allocatedBytes()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return 0;
#endif
}

std::vector<::Window> childrenOf(Display* display, ::Window window)
{
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    std::vector<::Window> result;
    if (XQueryTree(display, window, &root, &parent, &children, &count))
    {
        result.assign(children, children + count);
        XFree(children);
    }
    return result;
}

class BundleEditor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no X server (DISPLAY is not set)";
        ASSERT_TRUE(module.isLoaded()) << module.loadError();
        exitModule = module.function<ExitFunction>("ModuleExit");
        ASSERT_TRUE(module.function<EntryFunction>("ModuleEntry")(module.libraryHandle()));
        factory = module.function<FactoryFunction>("GetPluginFactory")();
        ASSERT_NE(factory, nullptr);
        TUID id;
        std::memcpy(id, kReleasedClassId, sizeof(TUID));
        instance = std::make_unique<Vst3Instance>(factory, id);
        ASSERT_TRUE(instance->isValid() && instance->start(44100.0));

        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        parent = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1026, 504, 0, 0, 0);
        XMapWindow(display, parent);
        XSync(display, False);
    }
    void TearDown() override
    {
        instance.reset();
        if (factory)
            factory->release();
        if (exitModule)
            exitModule();
        if (display)
        {
            XDestroyWindow(display, parent);
            XCloseDisplay(display);
        }
    }

    // The host's side: a view attached to the parent window with the idle-driven frame.
    IPlugView* openView()
    {
        IPlugView* view = instance->controller->createView(ViewType::kEditor);
        if (!view)
            return nullptr;
        view->setFrame(&hostFrame);
        if (view->attached(reinterpret_cast<void*>(parent), kPlatformTypeX11EmbedWindowID) !=
            kResultOk)
        {
            view->release();
            return nullptr;
        }
        return view;
    }
    void closeView(IPlugView* view)
    {
        view->removed();
        view->setFrame(nullptr);
        view->release();
    }
    // Lets the host's run loop turn for a while, as its event loop would.
    void pump(std::chrono::milliseconds duration)
    {
        const auto end = std::chrono::steady_clock::now() + duration;
        while (std::chrono::steady_clock::now() < end)
        {
            hostFrame.idle();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        XSync(display, False);
    }
    std::vector<uint32_t> pixelsAround(int x, int y, int half)
    {
        XImage* image =
            XGetImage(display, parent, x - half, y - half, 2 * half, 2 * half, AllPlanes, ZPixmap);
        std::vector<uint32_t> pixels;
        if (!image)
            return pixels;
        for (int row = 0; row < 2 * half; ++row)
            for (int column = 0; column < 2 * half; ++column)
                pixels.push_back(static_cast<uint32_t>(XGetPixel(image, column, row)));
        XDestroyImage(image);
        return pixels;
    }

    LoadedModule module;
    ExitFunction exitModule = nullptr;
    IPluginFactory* factory = nullptr;
    std::unique_ptr<Vst3Instance> instance;
    Display* display = nullptr;
    ::Window parent = 0;
    IdlePlugFrame hostFrame{[](int32, int32) { return true; }};
};

TEST_F(BundleEditor, ARealDragOnAKnobReachesTheHostAsOneGestureOnItsPosition)
{
    IPlugView* view = openView();
    ASSERT_NE(view, nullptr);
    ViewRect size;
    view->getSize(&size);
    EXPECT_EQ(size.getWidth(), 1026);
    EXPECT_EQ(size.getHeight(), 504);
    EXPECT_GT(hostFrame.timerCount(), 0u) << "the editor's timers run in the host's loop";
    EXPECT_GT(hostFrame.eventHandlerCount(), 0u) << "the X connection is watched by the host";
    pump(std::chrono::milliseconds(300));

    const double before = instance->controller->getParamNormalized(kDuckingPosition);
    instance->host.edits.clear();
    const std::string window = std::to_string(childrenOf(display, parent).at(0));
    ASSERT_TRUE(xdotool("mousemove --window " + window + " " + std::to_string(kDuckingX) + " " +
                        std::to_string(kDuckingY) + " mousedown 1"));
    pump(std::chrono::milliseconds(100));
    for (int step = 1; step <= 5; ++step)
    {
        ASSERT_TRUE(xdotool("mousemove --window " + window + " " + std::to_string(kDuckingX) + " " +
                            std::to_string(kDuckingY - 10 * step)));
        pump(std::chrono::milliseconds(60));
    }
    ASSERT_TRUE(xdotool("mouseup 1"));
    pump(std::chrono::milliseconds(200));

    const auto& edits = instance->host.edits;
    ASSERT_GE(edits.size(), 3u);
    EXPECT_EQ(edits.front().kind, HostFakes::FakeHost::EditKind::begin);
    EXPECT_EQ(edits.back().kind, HostFakes::FakeHost::EditKind::end);
    for (const auto& edit : edits)
        EXPECT_EQ(edit.id, kDuckingPosition);
    EXPECT_GT(edits[edits.size() - 2].value, before);
    EXPECT_GT(instance->controller->getParamNormalized(kDuckingPosition), before);
    closeView(view);
}

TEST_F(BundleEditor, TheEditorFollowsTheHostsValues)
{
    IPlugView* view = openView();
    ASSERT_NE(view, nullptr);
    pump(std::chrono::milliseconds(300));
    const std::vector<uint32_t> before = pixelsAround(kDuckingX, kDuckingY, 20);
    instance->controller->setParamNormalized(kDuckingPosition, 0.9);
    pump(std::chrono::milliseconds(200));
    EXPECT_NE(pixelsAround(kDuckingX, kDuckingY, 20), before) << "the knob is drawn anew";
    instance->controller->setParamNormalized(kDuckingPosition, 0.0);
    pump(std::chrono::milliseconds(200));
    EXPECT_EQ(pixelsAround(kDuckingX, kDuckingY, 20), before) << "and back where it was";
    closeView(view);
}

TEST_F(BundleEditor, FiftyOpenAndCloseCyclesLeaveNoWindowDescriptorOrMemoryBehind)
{
    const auto cycle = [this]
    {
        IPlugView* view = openView();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(childrenOf(display, parent).size(), 1u);
        pump(std::chrono::milliseconds(20));
        closeView(view);
        XSync(display, False);
        EXPECT_TRUE(childrenOf(display, parent).empty());
        EXPECT_EQ(hostFrame.timerCount(), 0u);
        EXPECT_EQ(hostFrame.eventHandlerCount(), 0u);
    };
    for (int warmUp = 0; warmUp < 5; ++warmUp)
        cycle();
    const int descriptors = openFileDescriptors();
    const size_t bytes = allocatedBytes();
    for (int round = 0; round < 50; ++round)
        cycle();
    EXPECT_EQ(openFileDescriptors(), descriptors);
    EXPECT_LT(allocatedBytes(), bytes + 256 * 1024) << "memory grows with every cycle";
}

// The presets root of a plug-in object is fixed when it is made: point the documents folder
// at a temporary home first.
class BundlePresets : public BundleEditor
{
protected:
    BundlePresets()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "murmex-x11-presets-XXXXXX").string();
        home = mkdtemp(pattern.data());
        setenv("XDG_DOCUMENTS_DIR", home.c_str(), 1);
        user = home / "ZarnikDale/MurmexDelay/Presets/User";
    }
    ~BundlePresets() override
    {
        unsetenv("XDG_DOCUMENTS_DIR");
        std::filesystem::remove_all(home);
    }
    // A click at nominal editor pixels of the window at 60 %.
    void clickAt(double nominalX, double nominalY)
    {
        const std::string window = std::to_string(childrenOf(display, parent).at(0));
        ASSERT_TRUE(xdotool("mousemove --window " + window + " " +
                            std::to_string(static_cast<int>(nominalX * 0.6)) + " " +
                            std::to_string(static_cast<int>(nominalY * 0.6)) + " click 1"));
        pump(std::chrono::milliseconds(150));
    }

    std::filesystem::path home;
    std::filesystem::path user;
};

TEST_F(BundlePresets, SavingAndLoadingPresetsMovesTheControlsAndTheHostParameters)
{
    IPlugView* view = openView();
    ASSERT_NE(view, nullptr);
    pump(std::chrono::milliseconds(300));
    const double original = instance->controller->getParamNormalized(kDuckingPosition);
    const std::vector<uint32_t> originalKnob = pixelsAround(kDuckingX, kDuckingY, 20);

    // SAVE, then the dialog's save button: a fresh home gets Presets/User/name.txt.
    clickAt(1135, 38);
    clickAt((1710 - 690) / 2.0 + 512 + 80, (840 - 429) / 2.0 + 368 + 25);
    ASSERT_TRUE(std::filesystem::exists(user / "name.txt"));

    {
        std::ofstream other(user / "Second.txt", std::ios::binary);
        other << "Author:x\r\nDescription:y\r\nDucking:18:0.8\r\n";
    }
    // PRESETS, the folder "User" (row 1, after "Factory"), then the presets "Second" (row 0)
    // and "name" (row 1).
    const double browserLeft = (1710 - 1510) / 2.0;
    const double browserTop = 75 + 70;
    const double folderColumn = 0.2 * 1510;
    const double rowHeight = (std::trunc(26 * 0.6) + 10) / 0.6;
    clickAt(1260, 33);
    clickAt(browserLeft + 15 + folderColumn / 2, browserTop + 120 + rowHeight * 1.5);
    const double presetX = browserLeft + 30 + folderColumn + 20;
    clickAt(presetX, browserTop + 120 + rowHeight / 2);
    const double loaded = instance->controller->getParamNormalized(kDuckingPosition);
    EXPECT_GT(loaded, original + 0.1) << "the host hears the loaded preset";
    clickAt(1260, 33);
    EXPECT_NE(pixelsAround(kDuckingX, kDuckingY, 20), originalKnob) << "the knob follows";

    clickAt(1260, 33);
    clickAt(presetX, browserTop + 120 + rowHeight * 1.5);
    EXPECT_NEAR(instance->controller->getParamNormalized(kDuckingPosition), original, 1e-4);
    clickAt(1260, 33);
    EXPECT_EQ(pixelsAround(kDuckingX, kDuckingY, 20), originalKnob);
    closeView(view);
}

TEST_F(BundlePresets, TheFirstOpeningBringsTheBundlesFactoryPresetsIntoTheUsersFolder)
{
    const std::filesystem::path factory = home / "ZarnikDale/MurmexDelay/Presets/Factory";
    const std::filesystem::path shipped = std::filesystem::path(LoadedModule::bundleDirectory()) /
                                          "Contents/Resources/Presets/Factory";
    ASSERT_FALSE(std::filesystem::exists(factory));

    IPlugView* view = openView();
    ASSERT_NE(view, nullptr);
    closeView(view);

    size_t shippedPresets = 0;
    for (const auto& entry : std::filesystem::directory_iterator(shipped))
    {
        ASSERT_TRUE(std::filesystem::exists(factory / entry.path().filename()))
            << entry.path().filename();
        shippedPresets += entry.path().extension() == ".txt" ? 1 : 0;
    }
    EXPECT_GE(shippedPresets, 10u);
    EXPECT_TRUE(std::filesystem::exists(factory / "Slapback.txt"));
}

VstIntPtr silentVst2Host(AEffect*, int opcode, int, VstIntPtr, void*, float)
{
    return opcode == audioMasterVersion ? 2400 : 0;
}

// A VST2 host opens the same editor through the wrapper, which drives it from effEditIdle.
TEST_F(BundleEditor, AVst2HostOpensTheEditorInItsWindowAndClosesIt)
{
    using MainFunction = AEffect* (*)(audioMasterCallback);
    AEffect* effect = module.function<MainFunction>("VSTPluginMain")(&silentVst2Host);
    ASSERT_NE(effect, nullptr);
    const auto dispatch = [effect](int opcode, VstIntPtr value = 0, void* ptr = nullptr)
    { return effect->dispatcher(effect, opcode, 0, value, ptr, 0.0f); };
    dispatch(effOpen);
    EXPECT_NE(effect->flags & effFlagsHasEditor, 0);
    ERect* rect = nullptr;
    ASSERT_EQ(dispatch(effEditGetRect, 0, &rect), 1);
    EXPECT_EQ(rect->right - rect->left, 1026);
    EXPECT_EQ(rect->bottom - rect->top, 504);

    ASSERT_EQ(dispatch(effEditOpen, 0, reinterpret_cast<void*>(parent)), 1);
    XSync(display, False);
    EXPECT_EQ(childrenOf(display, parent).size(), 1u);
    for (int idle = 0; idle < 20; ++idle)
    {
        dispatch(effEditIdle);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    dispatch(effEditClose);
    XSync(display, False);
    EXPECT_TRUE(childrenOf(display, parent).empty());
    dispatch(effClose);
}
} // namespace
