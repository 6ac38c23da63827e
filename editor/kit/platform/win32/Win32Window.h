// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/CBitmap.h"
#include "editor/kit/CButtonState.h"
#include "editor/kit/CDrawContext.h"
#include "editor/kit/platform/IPlatformWindow.h"
#include "editor/kit/platform/win32/Win32WindowClass.h"

#include <memory>
#include <vector>

namespace Kit
{
class CFrame;
}

namespace Kit::Platform
{

class Direct2DGraphics;

// A child window inside a host's window. Invalidation marks the frame's dirty rectangles
// only, so the system asks for just those; WM_PAINT has the frame paint them with Direct2D
// into a scratch bitmap the size of the dirty area (Direct2D hands back its whole target
// after drawing, so a small target is what keeps a repaint cheap), copies them into the
// window's picture and shows the update region of that. Input arrives as the window's own
// messages on the GUI thread; a drag keeps the mouse captured until the last button is up.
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
    void deactivate() override;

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
    void paintDirtyRegion();
    bool prepareScratch(const RECT& area);
    void copyFromScratch(const CRect& rect);
    bool createPicture(int32_t width, int32_t height);
    void releasePicture();
    void trackMouseLeaving();

    CFrame& frame;
    HWND window = nullptr;
    // Who had the keyboard before a view of the frame took it.
    HWND previousFocus = nullptr;
    // What the window shows, in a DIB section selected into a memory DC.
    HDC pictureContext = nullptr;
    HBITMAP picture = nullptr;
    HGDIOBJ replacedBitmap = nullptr;
    uint8_t* pictureBits = nullptr;
    int32_t pictureWidth = 0;
    int32_t pictureHeight = 0;
    struct Scratch
    {
        SharedPointer<CBitmap> bitmap;
        SharedPointer<CDrawContext> context;
        Direct2DGraphics* graphics = nullptr;
    };
    // The last few sizes used, most recent first: a control repainting again and again (and
    // the value display with it) finds its target ready.
    std::vector<Scratch> scratches;
    POINT scratchOrigin{};
    bool trackingMouse = false;
    // The button that started the drag in progress (0 for none) and where the mouse was last.
    int32_t heldButton = 0;
    CPoint lastMouse;
    wchar_t highSurrogate = 0;
};

} // namespace Kit::Platform
