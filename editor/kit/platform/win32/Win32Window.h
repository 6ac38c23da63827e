// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/CBitmap.h"
#include "editor/kit/CButtonState.h"
#include "editor/kit/CDrawContext.h"
#include "editor/kit/platform/IPlatformWindow.h"
#include "editor/kit/platform/win32/Win32WindowClass.h"

#include <memory>

namespace Kit
{
class CFrame;
}

namespace Kit::Platform
{

// A child window inside a host's window. The frame paints with Direct2D into a back buffer
// and WM_PAINT copies the system's update region of it to the window; invalidation marks
// the frame's dirty rectangles only, so the system asks for just those. Input arrives as the
// window's own messages on the GUI thread; a drag keeps the mouse captured until the last
// button is up.
class Win32Window final : public IPlatformWindow, private IWindowMessageTarget
{
public:
    static std::unique_ptr<Win32Window> create(CFrame& frame, HWND parent);
    ~Win32Window() override;
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    void invalidated() override;
    void paintNow() override;
    void resize(int32_t width, int32_t height) override;
    void activate() override;

private:
    explicit Win32Window(CFrame& frame);
    LRESULT handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    // Each returns true when it handled the message.
    bool handleMouse(UINT message, WPARAM wParam, LPARAM lParam);
    bool handleKey(UINT message, WPARAM wParam, LPARAM lParam);
    void handleButton(UINT message, WPARAM wParam, LPARAM lParam);
    void handleWheel(UINT message, WPARAM wParam, LPARAM lParam);
    void handleCharacter(WPARAM wParam);
    void paint();
    void copyToWindow(HDC target, const RECT& area);
    void createBackBuffer(int32_t width, int32_t height);
    void trackMouseLeaving();

    CFrame& frame;
    HWND window = nullptr;
    SharedPointer<CBitmap> backBuffer;
    SharedPointer<CDrawContext> backContext;
    bool trackingMouse = false;
    wchar_t highSurrogate = 0;
};

} // namespace Kit::Platform
