// SPDX-License-Identifier: GPL-3.0-or-later
// The built MurmexDelay.clap's editor the way a Windows CLAP host shows it: through the GUI
// extension in a real top-level window as a "win32" parent, driven by nothing but the thread's
// message loop, at the host's content scale, and opened and closed many times.
#include "tests/clap/ClapTestHost.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>

namespace
{

// The size get_size must report at scale 1, and the size the host window is created at.
constexpr int kEditorWidth = 1026;
constexpr int kEditorHeight = 504;

// Increments the int that LPARAM points to and returns TRUE so enumeration visits every window.
BOOL CALLBACK countWindow(HWND, LPARAM count)
{
    ++*reinterpret_cast<int*>(count);
    return TRUE;
}

// EnumChildWindows walks all descendants, not only direct children. A count of 1 therefore means
// the editor left exactly one window anywhere under the parent.
int childWindowCount(HWND parent)
{
    int count = 0;
    EnumChildWindows(parent, countWindow, reinterpret_cast<LPARAM>(&count));
    return count;
}

class ClapWindowsEditor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(host.plugin(), nullptr) << host.loadError();
        gui = host.extension<clap_plugin_gui_t>(CLAP_EXT_GUI);
        ASSERT_NE(gui, nullptr);
        WNDCLASSEXW description{};
        description.cbSize = sizeof description;
        description.lpfnWndProc = DefWindowProcW;
        description.hInstance = GetModuleHandleW(nullptr);
        description.lpszClassName = L"MurmexClapTestHostWindow";
        // The return value is ignored because the class stays registered for the process. A later
        // test's registration fails, but CreateWindowExW still finds the class by name.
        RegisterClassExW(&description);
        window = CreateWindowExW(0, description.lpszClassName, L"Host", WS_OVERLAPPEDWINDOW, 0, 0,
                                 kEditorWidth, kEditorHeight, nullptr, nullptr,
                                 description.hInstance, nullptr);
        ASSERT_NE(window, nullptr);
        ShowWindow(window, SW_SHOW);
    }

    void TearDown() override
    {
        if (window)
            DestroyWindow(window);
    }

    // Follows the CLAP order create, set_parent, show, and stops at the first step that reports
    // false.
    bool open()
    {
        if (!gui->create(host.plugin(), CLAP_WINDOW_API_WIN32, false))
            return false;
        clap_window_t parent{};
        parent.api = CLAP_WINDOW_API_WIN32;
        parent.win32 = window;
        return gui->set_parent(host.plugin(), &parent) && gui->show(host.plugin());
    }

    // Hides before destroying. Callers pump afterwards so that the child window's removal is seen
    // in the count.
    void close()
    {
        gui->hide(host.plugin());
        gui->destroy(host.plugin());
    }

    ClapTestHost host;
    const clap_plugin_gui_t* gui = nullptr;
    HWND window = nullptr;
};

} // namespace

TEST_F(ClapWindowsEditor, OpensInTheHostsWindowAtTheHostsContentScale)
{
    EXPECT_TRUE(gui->is_api_supported(host.plugin(), CLAP_WINDOW_API_WIN32, false));
    EXPECT_FALSE(gui->is_api_supported(host.plugin(), CLAP_WINDOW_API_X11, false));
    ASSERT_TRUE(open());
    // Lets the thread's message loop handle what the plug-in queued before the window tree is
    // counted.
    host.pump(std::chrono::milliseconds(200));
    EXPECT_EQ(childWindowCount(window), 1);
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(gui->get_size(host.plugin(), &width, &height));
    EXPECT_EQ(width, static_cast<uint32_t>(kEditorWidth));
    EXPECT_EQ(height, static_cast<uint32_t>(kEditorHeight));
    close();

    // At 150 % the next editor is half as large again, in physical pixels.
    ASSERT_TRUE(gui->create(host.plugin(), CLAP_WINDOW_API_WIN32, false));
    // The scale is set before set_parent so the window is built at it. A scale of 0.0 must be
    // refused while 1.5 stays in effect: 1026 x 1.5 = 1539 and 504 x 1.5 = 756, with 2 pixels
    // allowed for rounding.
    EXPECT_TRUE(gui->set_scale(host.plugin(), 1.5));
    EXPECT_FALSE(gui->set_scale(host.plugin(), 0.0));
    clap_window_t parent{};
    parent.api = CLAP_WINDOW_API_WIN32;
    parent.win32 = window;
    ASSERT_TRUE(gui->set_parent(host.plugin(), &parent));
    host.pump(std::chrono::milliseconds(100));
    ASSERT_TRUE(gui->get_size(host.plugin(), &width, &height));
    EXPECT_NEAR(width, kEditorWidth * 1.5, 2.0);
    EXPECT_NEAR(height, kEditorHeight * 1.5, 2.0);
    close();
}

TEST_F(ClapWindowsEditor, TenOpenAndCloseCyclesLeaveNoWindowBehind)
{
    // Each round checks for one child while open and none after close, so a window left behind
    // fails the round it happened in.
    for (int round = 0; round < 10; ++round)
    {
        ASSERT_TRUE(open());
        host.pump(std::chrono::milliseconds(20));
        EXPECT_EQ(childWindowCount(window), 1);
        close();
        host.pump(std::chrono::milliseconds(5));
        EXPECT_EQ(childWindowCount(window), 0);
    }
}
