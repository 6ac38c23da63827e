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
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// After the test framework, whose names Xlib's macros (None) would clobber.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "tests/X11TestSupport.h"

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
using X11TestSupport::childrenOf;
using X11TestSupport::openFileDescriptors;
using X11TestSupport::xdotool;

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

size_t allocatedBytes()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return 0;
#endif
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
            answerWindowManager();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        XSync(display, False);
    }
    // A window manager that offers the host window the focus (WM_TAKE_FOCUS) sees it taken at
    // once, without a timestamp, as some toolkits do: the host grabs the keys right after the
    // click that gave them to the editor.
    void answerWindowManager()
    {
        while (XPending(display) > 0)
        {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == ClientMessage &&
                static_cast<Atom>(event.xclient.data.l[0]) == takeFocusAtom())
                XSetInputFocus(display, parent, RevertToParent, CurrentTime);
        }
    }
    Atom takeFocusAtom() { return XInternAtom(display, "WM_TAKE_FOCUS", False); }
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
    // The sizes the editor asked the host for.
    std::vector<std::pair<int32, int32>> resizeRequests;
    IdlePlugFrame hostFrame{[this](int32 width, int32 height)
                            {
                                resizeRequests.emplace_back(width, height);
                                return true;
                            }};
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

// A process of the test's own, ended with it.
class ChildProcess
{
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() { stop(); }

    // Starts arguments[0] from PATH with its output discarded; it inherits the descriptors
    // that are not closed on exec, and ends when the test process does, even by a crash.
    bool start(std::vector<std::string> arguments)
    {
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        const pid_t parentPid = getpid();
        pid = fork();
        if (pid == 0)
        {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (getppid() != parentPid)
                _exit(1);
            const int nowhere = open("/dev/null", O_WRONLY);
            dup2(nowhere, STDOUT_FILENO);
            dup2(nowhere, STDERR_FILENO);
            execvp(argv[0], argv.data());
            _exit(127);
        }
        if (pid < 0)
            pid = 0;
        return pid > 0;
    }
    void stop()
    {
        if (pid <= 0)
            return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        pid = 0;
    }

private:
    pid_t pid = 0;
};

bool onPath(const std::string& program)
{
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

template <typename Condition>
bool waitFor(Condition condition, std::chrono::milliseconds timeout = std::chrono::seconds(10))
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// The editor as users meet it: a host's top-level window managed by a real window manager
// (which moves the keyboard focus on every click, and offers it to the host), on an X server
// of the test's own so that the window manager disturbs no other test.
class BundleEditorUnderAWindowManager : public BundlePresets
{
protected:
    void SetUp() override
    {
        for (const char* program : {"Xvfb", "openbox", "xdotool"})
            if (!onPath(program))
                GTEST_SKIP() << program << " is not installed";
        ASSERT_NO_FATAL_FAILURE(startServer());
        ASSERT_TRUE(windowManager.start({"openbox", "--sm-disable"}));
        ASSERT_TRUE(waitFor([this] { return windowManagerRuns(); })) << "openbox did not start";
        BundlePresets::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        Atom takeFocus = takeFocusAtom();
        XSetWMProtocols(display, parent, &takeFocus, 1);
        XStoreName(display, parent, "Murmex test host");
        ASSERT_TRUE(showManaged()) << "the host window was not managed";
    }
    void TearDown() override
    {
        if (view)
            closeView(view);
        BundlePresets::TearDown();
        windowManager.stop();
        server.stop();
        if (!savedDisplay.empty())
            setenv("DISPLAY", savedDisplay.c_str(), 1);
    }

    // Xvfb picks a free display number itself and writes it to a pipe. Without -noreset it
    // would restart whenever its last client leaves (a probe), refusing connections meanwhile.
    void startServer()
    {
        if (const char* current = std::getenv("DISPLAY"))
            savedDisplay = current;
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        const bool started = server.start({"Xvfb", "-displayfd", std::to_string(ends[1]), "-screen",
                                           "0", "1920x1200x24", "-nolisten", "tcp", "-noreset"});
        close(ends[1]);
        std::string number;
        char digit = 0;
        while (started && read(ends[0], &digit, 1) == 1 && digit != '\n')
            number += digit;
        close(ends[0]);
        ASSERT_FALSE(number.empty()) << "Xvfb did not start";
        setenv("DISPLAY", (":" + number).c_str(), 1);
    }
    // openbox marks the root window once it manages the screen.
    bool windowManagerRuns()
    {
        Display* probe = XOpenDisplay(nullptr);
        if (!probe)
            return false;
        const Atom check = XInternAtom(probe, "_NET_SUPPORTING_WM_CHECK", True);
        bool found = false;
        if (check != None)
        {
            Atom type = None;
            int format = 0;
            unsigned long count = 0, remaining = 0;
            unsigned char* data = nullptr;
            found = XGetWindowProperty(probe, DefaultRootWindow(probe), check, 0, 1, False,
                                       AnyPropertyType, &type, &format, &count, &remaining,
                                       &data) == Success &&
                    count > 0;
            if (data)
                XFree(data);
        }
        XCloseDisplay(probe);
        return found;
    }
    // A window mapped while openbox is still starting can stay unframed: the host shows it
    // again then, as a user would.
    bool showManaged()
    {
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            if (waitFor([this] { return isManaged(); }, std::chrono::seconds(3)))
                return true;
            XUnmapWindow(display, parent);
            XSync(display, False);
            XMapWindow(display, parent);
            XSync(display, False);
        }
        return false;
    }
    // Framed by the window manager and shown.
    bool isManaged()
    {
        ::Window root = 0, frameWindow = 0, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, parent, &root, &frameWindow, &children, &count))
            return false;
        if (children)
            XFree(children);
        XWindowAttributes attributes;
        return frameWindow != root && XGetWindowAttributes(display, parent, &attributes) &&
               attributes.map_state == IsViewable;
    }
    // A click at pixels of the editor window, as a user's.
    void clickAtPixel(int x, int y)
    {
        const std::string window = std::to_string(childrenOf(display, parent).at(0));
        ASSERT_TRUE(xdotool("mousemove --window " + window + " " + std::to_string(x) + " " +
                            std::to_string(y) + " click 1"));
        pump(std::chrono::milliseconds(250));
    }
    // The rows of column x of the editor window showing colour (0xRRGGBB).
    std::vector<int> rowsOfColour(int x, uint32_t colour)
    {
        const ::Window window = childrenOf(display, parent).at(0);
        XWindowAttributes attributes;
        XGetWindowAttributes(display, window, &attributes);
        XImage* image = XGetImage(display, window, x, 0, 1,
                                  static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
        std::vector<int> rows;
        if (!image)
            return rows;
        for (int y = 0; y < attributes.height; ++y)
            if ((XGetPixel(image, 0, y) & 0xFFFFFF) == colour)
                rows.push_back(y);
        XDestroyImage(image);
        return rows;
    }

    ChildProcess server;
    ChildProcess windowManager;
    std::string savedDisplay;
    IPlugView* view = nullptr; // closed by TearDown, also when a test stops early
};

// The zoom menu stays open while the window manager moves the focus, and a click on an entry
// chooses it: "150%" asks the host for 1.5 times the size of "100%".
TEST_F(BundleEditorUnderAWindowManager, TheZoomMenuChoosesAnEntryWithTheMouse)
{
    view = openView();
    ASSERT_NE(view, nullptr);
    pump(std::chrono::milliseconds(300));

    const int resizeX = static_cast<int>((1340 + 148 / 2) * 0.6); // the RESIZE button
    const int resizeY = static_cast<int>((3 + 54 / 2) * 0.6);
    constexpr uint32_t kHighlight = 0x3A6EBE; // the current entry, "100%"
    const int column = resizeX + 30;
    std::vector<int> highlighted;
    // Open it five times, closing it with a click beside it in between: a menu that closes
    // by itself when the focus moves shows.
    for (int attempt = 1; attempt <= 5; ++attempt)
    {
        clickAtPixel(resizeX, resizeY);
        pump(std::chrono::milliseconds(200));
        highlighted = rowsOfColour(column, kHighlight);
        ASSERT_FALSE(highlighted.empty()) << "the menu is open after click " << attempt;
        if (attempt == 5)
            break;
        clickAtPixel(5, 5);
        EXPECT_TRUE(rowsOfColour(column, kHighlight).empty()) << "a click beside closes it";
    }
    // "100%", "125%", "150%" are rows of one height, without a separator between them.
    const int rowHeight = highlighted.back() - highlighted.front() + 1;
    const int middle = (highlighted.front() + highlighted.back()) / 2;
    clickAtPixel(column, middle + 2 * rowHeight);
    pump(std::chrono::milliseconds(300));
    ASSERT_FALSE(resizeRequests.empty()) << "the host was not asked for a new size";
    EXPECT_EQ(resizeRequests.back(), std::make_pair(int32{1539}, int32{756}));
    XWindowAttributes attributes;
    XGetWindowAttributes(display, childrenOf(display, parent).at(0), &attributes);
    EXPECT_EQ(attributes.width, 1539);
    EXPECT_EQ(attributes.height, 756);
}

// Typed keys reach the save dialog's name field even though the window manager and the host
// move the focus on the click, and they replace the field's placeholder word.
TEST_F(BundleEditorUnderAWindowManager, TextTypedIntoTheSaveDialogNamesThePreset)
{
    view = openView();
    ASSERT_NE(view, nullptr);
    pump(std::chrono::milliseconds(300));
    clickAt(1135, 38);                                          // SAVE
    clickAt((1710 - 690) / 2.0 + 435, (840 - 429) / 2.0 + 107); // the name field
    ASSERT_TRUE(xdotool("type --delay 40 Echoes"));
    pump(std::chrono::milliseconds(300));
    clickAt((1710 - 690) / 2.0 + 512 + 80, (840 - 429) / 2.0 + 368 + 25); // its save button
    EXPECT_TRUE(std::filesystem::exists(user / "Echoes.txt"));
    EXPECT_FALSE(std::filesystem::exists(user / "name.txt"));
    EXPECT_FALSE(std::filesystem::exists(user / "nameEchoes.txt"));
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
