// SPDX-License-Identifier: GPL-3.0-or-later
// The built DLL's editor the way a Windows host shows it: createView("editor") through the
// loaded module, attached to a real top-level window as an "HWND", driven by nothing but the
// thread's message loop (Windows hosts offer no run loop), dragged with mouse messages, and
// opened and closed many times.
#include "tests/bundle/Vst3Instance.h"
#include "tests/windows/LoadedDll.h"

#include "core/UserFolders.h"

#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"
#include <pluginterfaces/fst/fst.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

using namespace Steinberg;

namespace
{
using ModuleFunction = bool (*)();
using FactoryFunction = IPluginFactory*(PLUGIN_API*)();

// "Ducking": control id 18 at list position 17, so the host must hear position 17. Its knob's
// centre in the editor at its first size (60 % of the nominal 1710 x 840).
constexpr Vst::ParamID kDuckingPosition = 17;
constexpr int kDuckingX = 456;
constexpr int kDuckingY = 272;
constexpr int kEditorWidth = 1026;
constexpr int kEditorHeight = 504;

// The host's frame: a resize request resizes the parent window and confirms to the view.
class WindowPlugFrame final : public IPlugFrame
{
public:
    explicit WindowPlugFrame(HWND hostWindow) : window(hostWindow) {}

    tresult PLUGIN_API resizeView(IPlugView* view, ViewRect* newSize) override
    {
        if (!view || !newSize)
            return kInvalidArgument;
        SetWindowPos(window, nullptr, 0, 0, newSize->getWidth(), newSize->getHeight(),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        ++resizeRequests;
        return view->onSize(newSize);
    }
    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override
    {
        if (FUnknownPrivate::iidEqual(iid, IPlugFrame::iid) ||
            FUnknownPrivate::iidEqual(iid, FUnknown::iid))
        {
            *obj = this;
            return kResultOk;
        }
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    int resizeRequests = 0;

private:
    HWND window;
};

// A VST2 host that knows only its version.
VstIntPtr vst2Host(AEffect*, int opcode, int, VstIntPtr, void*, float)
{
    return opcode == audioMasterVersion ? 2400 : 0;
}

BOOL CALLBACK countWindow(HWND, LPARAM count)
{
    ++*reinterpret_cast<int*>(count);
    return TRUE;
}

int childWindowCount(HWND parent)
{
    int count = 0;
    EnumChildWindows(parent, countWindow, reinterpret_cast<LPARAM>(&count));
    return count;
}

// Message-only windows (where a plug-in may keep its timers) of this thread.
int messageOnlyWindowCount()
{
    int count = 0;
    for (HWND window = FindWindowExW(HWND_MESSAGE, nullptr, nullptr, nullptr); window;
         window = FindWindowExW(HWND_MESSAGE, window, nullptr, nullptr))
        if (GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId())
            ++count;
    return count;
}

// The host's message loop, turning for a while.
void pump(std::chrono::milliseconds duration)
{
    const auto end = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < end)
    {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}

// Artwork, unlike a flat fill: most sampled pixels differ from the first.
bool isDrawnFromArtwork(const std::vector<COLORREF>& pixels)
{
    size_t differing = 0;
    for (COLORREF pixel : pixels)
        differing += pixel != pixels.front();
    return differing > pixels.size() / 4;
}

LPARAM pointParameter(int x, int y)
{
    return MAKELPARAM(x, y);
}

class WindowsEditor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dll.isLoaded()) << "cannot load the plug-in (error " << GetLastError() << ")";
        exitDll = dll.entry<ModuleFunction>("ExitDll");
        ASSERT_TRUE(dll.entry<ModuleFunction>("InitDll")());
        factory = dll.entry<FactoryFunction>("GetPluginFactory")();
        ASSERT_NE(factory, nullptr);
        PClassInfo info{};
        ASSERT_EQ(factory->getClassInfo(0, &info), kResultOk);
        instance = std::make_unique<Vst3Instance>(factory, info.cid);
        ASSERT_TRUE(instance->isValid() && instance->start(44100.0));

        WNDCLASSEXW description{};
        description.cbSize = sizeof description;
        description.lpfnWndProc = DefWindowProcW;
        description.hInstance = GetModuleHandleW(nullptr);
        description.lpszClassName = L"MurmexTestHostWindow";
        RegisterClassExW(&description);
        host = CreateWindowExW(0, description.lpszClassName, L"Host", WS_OVERLAPPEDWINDOW, 0, 0,
                               kEditorWidth, kEditorHeight, nullptr, nullptr, description.hInstance,
                               nullptr);
        ASSERT_NE(host, nullptr);
        ShowWindow(host, SW_SHOW);
        frame = std::make_unique<WindowPlugFrame>(host);
    }
    void TearDown() override
    {
        instance.reset();
        if (factory)
            factory->release();
        if (exitDll)
            exitDll();
        if (host)
            DestroyWindow(host);
    }

    IPlugView* openView()
    {
        IPlugView* view = instance->controller->createView(Vst::ViewType::kEditor);
        if (!view)
            return nullptr;
        view->setFrame(frame.get());
        if (view->isPlatformTypeSupported(kPlatformTypeHWND) != kResultTrue ||
            view->attached(host, kPlatformTypeHWND) != kResultOk)
        {
            view->setFrame(nullptr);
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
    HWND editorWindow() const { return GetWindow(host, GW_CHILD); }
    void send(UINT message, WPARAM keys, int x, int y)
    {
        PostMessageW(editorWindow(), message, keys, pointParameter(x, y));
        pump(std::chrono::milliseconds(40));
    }
    // The editor's pixels around a point, read back from the screen as the user sees them.
    std::vector<COLORREF> pixelsAround(int x, int y, int half)
    {
        std::vector<COLORREF> pixels;
        HDC screen = GetDC(editorWindow());
        for (int row = y - half; row < y + half; row += 2)
            for (int column = x - half; column < x + half; column += 2)
                pixels.push_back(GetPixel(screen, column, row));
        ReleaseDC(editorWindow(), screen);
        return pixels;
    }

    LoadedDll dll{LoadedDll::builtPluginPath()};
    ModuleFunction exitDll = nullptr;
    IPluginFactory* factory = nullptr;
    std::unique_ptr<Vst3Instance> instance;
    HWND host = nullptr;
    std::unique_ptr<WindowPlugFrame> frame;
};

TEST_F(WindowsEditor, OpensAsAChildOfTheHostsWindowAndPaintsTheSkin)
{
    IPlugView* view = openView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID), kResultFalse);
    ViewRect size;
    ASSERT_EQ(view->getSize(&size), kResultOk);
    EXPECT_EQ(size.getWidth(), kEditorWidth);
    EXPECT_EQ(size.getHeight(), kEditorHeight);
    ASSERT_EQ(childWindowCount(host), 1);
    RECT client{};
    GetClientRect(editorWindow(), &client);
    EXPECT_EQ(client.right, kEditorWidth);
    EXPECT_EQ(client.bottom, kEditorHeight);
    pump(std::chrono::milliseconds(300));

    // The skin's images are in the DLL: the knob's face is not one flat colour.
    const std::vector<COLORREF> knob = pixelsAround(kDuckingX, kDuckingY, 20);
    EXPECT_TRUE(isDrawnFromArtwork(knob)) << "the knob is drawn from its artwork";
    closeView(view);
}

// A VST2 host on Windows gets the same editor: the effect offers one, tells its size, and
// opens it as a child of the host's window until the host closes it.
TEST_F(WindowsEditor, AVst2HostOpensTheSameEditorInItsWindow)
{
    using MainFunction = AEffect* (*)(audioMasterCallback);
    AEffect* effect = dll.entry<MainFunction>("VSTPluginMain")(&vst2Host);
    ASSERT_NE(effect, nullptr);
    const auto dispatch = [effect](int opcode, void* ptr = nullptr)
    { return effect->dispatcher(effect, opcode, 0, 0, ptr, 0.0f); };
    dispatch(effOpen);
    EXPECT_NE(effect->flags & effFlagsHasEditor, 0);
    ERect* rect = nullptr;
    ASSERT_EQ(dispatch(effEditGetRect, &rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->right - rect->left, kEditorWidth);
    EXPECT_EQ(rect->bottom - rect->top, kEditorHeight);

    ASSERT_EQ(dispatch(effEditOpen, host), 1);
    EXPECT_EQ(childWindowCount(host), 1);
    for (int idle = 0; idle < 6; ++idle)
    {
        dispatch(effEditIdle);
        pump(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(isDrawnFromArtwork(pixelsAround(kDuckingX, kDuckingY, 20)));
    dispatch(effEditClose);
    EXPECT_EQ(childWindowCount(host), 0);
    EXPECT_EQ(dispatch(effClose), 1);
}

// A host on a high-density screen tells the view its scale before attaching: the window takes
// zoom x content scale physical pixels.
TEST_F(WindowsEditor, TheWindowTakesTheHostsContentScaleInPhysicalPixels)
{
    struct Case
    {
        double contentScale;
        LONG width;
        LONG height;
    };
    for (const Case& scaled : {Case{1.0, kEditorWidth, kEditorHeight}, Case{2.0, 2052, 1008}})
    {
        IPlugView* view = instance->controller->createView(Vst::ViewType::kEditor);
        ASSERT_NE(view, nullptr);
        IPlugViewContentScaleSupport* scaling = nullptr;
        ASSERT_EQ(view->queryInterface(IPlugViewContentScaleSupport::iid,
                                       reinterpret_cast<void**>(&scaling)),
                  kResultOk);
        EXPECT_EQ(scaling->setContentScaleFactor(scaled.contentScale), kResultOk);
        scaling->release();
        view->setFrame(frame.get());
        ASSERT_EQ(view->attached(host, kPlatformTypeHWND), kResultOk);
        RECT client{};
        GetClientRect(editorWindow(), &client);
        EXPECT_EQ(client.right, scaled.width) << "content scale " << scaled.contentScale;
        EXPECT_EQ(client.bottom, scaled.height) << "content scale " << scaled.contentScale;
        closeView(view);
    }
}

TEST_F(WindowsEditor, AMouseDragOnAKnobReachesTheHostAsOneGestureOnItsParameter)
{
    IPlugView* view = openView();
    ASSERT_NE(view, nullptr);
    pump(std::chrono::milliseconds(300));
    const double before = instance->controller->getParamNormalized(kDuckingPosition);
    const std::vector<COLORREF> knobBefore = pixelsAround(kDuckingX, kDuckingY, 20);
    instance->host.edits.clear();

    send(WM_MOUSEMOVE, 0, kDuckingX, kDuckingY);
    send(WM_LBUTTONDOWN, MK_LBUTTON, kDuckingX, kDuckingY);
    EXPECT_EQ(GetCapture(), editorWindow()) << "the drag keeps the mouse";
    for (int step = 1; step <= 5; ++step)
        send(WM_MOUSEMOVE, MK_LBUTTON, kDuckingX, kDuckingY - 10 * step);
    send(WM_LBUTTONUP, 0, kDuckingX, kDuckingY - 50);
    EXPECT_NE(GetCapture(), editorWindow());
    pump(std::chrono::milliseconds(200));

    const auto& edits = instance->host.edits;
    ASSERT_GE(edits.size(), 3u);
    EXPECT_EQ(edits.front().kind, HostFakes::FakeHost::EditKind::begin);
    EXPECT_EQ(edits.back().kind, HostFakes::FakeHost::EditKind::end);
    for (const auto& edit : edits)
        EXPECT_EQ(edit.id, kDuckingPosition);
    EXPECT_GT(edits[edits.size() - 2].value, before);
    EXPECT_GT(instance->controller->getParamNormalized(kDuckingPosition), before);
    EXPECT_NE(pixelsAround(kDuckingX, kDuckingY, 20), knobBefore) << "the knob is drawn anew";
    closeView(view);
}

// Typing reaches a text field: SAVE, a click into the name, End, two characters (the second
// typed with AltGr, which Windows reports as Control and Alt held), Return, then the dialog's
// save button writes the preset under the typed name.
TEST_F(WindowsEditor, KeysTypedIntoTheSaveDialogNameThePresetFile)
{
    const std::filesystem::path saved =
        std::filesystem::u8path(UserFolders::presetsFolderPath()) / "User" / "name7@.txt";
    std::filesystem::remove(saved);
    IPlugView* view = openView();
    ASSERT_NE(view, nullptr);
    pump(std::chrono::milliseconds(300));
    const auto click = [this](double nominalX, double nominalY)
    {
        const int x = static_cast<int>(nominalX * 0.6);
        const int y = static_cast<int>(nominalY * 0.6);
        send(WM_MOUSEMOVE, 0, x, y);
        send(WM_LBUTTONDOWN, MK_LBUTTON, x, y);
        send(WM_LBUTTONUP, 0, x, y);
    };
    const auto key = [this](UINT message, WPARAM code)
    {
        PostMessageW(editorWindow(), message, code, 1);
        pump(std::chrono::milliseconds(40));
    };
    const double dialogLeft = (1710 - 690) / 2.0;
    const double dialogTop = (840 - 429) / 2.0;
    click(1135, 38);
    click(dialogLeft + 435, dialogTop + 107);
    key(WM_KEYDOWN, VK_END);
    key(WM_CHAR, L'7');
    const BYTE released[256] = {};
    BYTE altGr[256] = {};
    altGr[VK_CONTROL] = altGr[VK_MENU] = 0x80;
    SetKeyboardState(altGr);
    key(WM_CHAR, L'@');
    SetKeyboardState(const_cast<BYTE*>(released));
    key(WM_KEYDOWN, VK_RETURN);
    click(dialogLeft + 512 + 80, dialogTop + 368 + 25);
    EXPECT_TRUE(std::filesystem::exists(saved)) << saved;
    std::filesystem::remove(saved);
    closeView(view);
}

// Another window taking the mouse halfway through a drag ends the drag: the host sees the
// gesture closed.
TEST_F(WindowsEditor, ADragCutShortByAnotherWindowTakingTheMouseEndsItsGesture)
{
    IPlugView* view = openView();
    ASSERT_NE(view, nullptr);
    pump(std::chrono::milliseconds(300));
    instance->host.edits.clear();
    send(WM_MOUSEMOVE, 0, kDuckingX, kDuckingY);
    send(WM_LBUTTONDOWN, MK_LBUTTON, kDuckingX, kDuckingY);
    send(WM_MOUSEMOVE, MK_LBUTTON, kDuckingX, kDuckingY - 20);
    SetCapture(host);
    pump(std::chrono::milliseconds(100));
    const auto& edits = instance->host.edits;
    ASSERT_GE(edits.size(), 2u);
    EXPECT_EQ(edits.front().kind, HostFakes::FakeHost::EditKind::begin);
    EXPECT_EQ(edits.back().kind, HostFakes::FakeHost::EditKind::end);
    EXPECT_EQ(edits.back().id, kDuckingPosition);
    ReleaseCapture();
    closeView(view);
}

TEST_F(WindowsEditor, TwentyOpenAndCloseCyclesLeaveNoWindowOrHandleBehind)
{
    // The editor's timers run on a message-only window of its own while it is open.
    const int messageWindows = messageOnlyWindowCount();
    const auto cycle = [this, messageWindows]
    {
        IPlugView* view = openView();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(childWindowCount(host), 1);
        EXPECT_EQ(messageOnlyWindowCount(), messageWindows + 1);
        pump(std::chrono::milliseconds(30));
        closeView(view);
        EXPECT_EQ(childWindowCount(host), 0);
    };
    cycle();
    const DWORD gdiObjects = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    const DWORD userObjects = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
    for (int round = 0; round < 20; ++round)
        cycle();
    EXPECT_EQ(messageOnlyWindowCount(), messageWindows);
    // Wine counts no GDI or USER objects (it answers 0); there the window counts above carry
    // the check, on Windows these as well.
    if (gdiObjects > 0)
    {
        EXPECT_LE(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), gdiObjects);
        EXPECT_LE(GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS), userObjects);
    }
}

} // namespace
