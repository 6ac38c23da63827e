// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/CBitmap.h"
#include "editor/kit/CButtonState.h"
#include "editor/kit/CDrawContext.h"
#include "editor/kit/CKeyCode.h"
#include "editor/kit/ManualRunLoop.h"
#include "editor/kit/platform/IPlatformWindow.h"

#include <string>
#include <string_view>
#include <vector>

namespace Kit
{
class CFrame;
}

namespace Kit::Platform
{

// A frame's back end without a window: it paints the dirty region into an image with
// the same code the on-screen window uses, takes synthetic mouse and key events, and
// drives timers with an explicit clock (its ManualRunLoop is installed in
// RunLoopRegistry while the window exists).
class HeadlessWindow final : public IPlatformWindow
{
public:
    // Opens frame on a new headless window and returns it; the frame owns it.
    static HeadlessWindow* attach(CFrame& frame);
    ~HeadlessWindow() override;

    void invalidated() override {}
    void paintNow() override { render(); }
    void resize(int32_t width, int32_t height) override;
    void activate() override { keyboardTaken = true; }
    void deactivate() override { keyboardTaken = false; }
    // Whether the frame holds the keyboard, as a window would have asked the system for it.
    bool hasKeyboard() const { return keyboardTaken; }

    // Paints what is dirty; returns the rectangles painted.
    std::vector<CRect> render();
    CBitmap* getImage() const { return image; }
    bool savePng(const std::string& path);

    // Mouse events as a window would deliver them; a press is preceded by a move to
    // the point, so enter and leave notifications happen as with a real mouse.
    CMouseEventResult mouseMove(const CPoint& where, const CButtonState& buttons = {});
    CMouseEventResult mouseDown(const CPoint& where, const CButtonState& buttons = kLButton);
    CMouseEventResult mouseUp(const CPoint& where, const CButtonState& buttons = kLButton);
    void click(const CPoint& where, const CButtonState& buttons = kLButton);
    // Press at from, move in steps to to, release there.
    void drag(const CPoint& from, const CPoint& to, const CButtonState& buttons = kLButton,
              int32_t steps = 8);
    void mouseLeave();
    bool wheel(const CPoint& where, float distance, CMouseWheelAxis axis = kMouseWheelAxisY,
               const CButtonState& buttons = {});
    int32_t keyDown(const CKeyCode& key);
    int32_t keyUp(const CKeyCode& key);
    // Types UTF-8 text as one key press per character.
    void typeText(std::string_view utf8);
    void loseFocus();

    void advanceTimeMs(uint64_t milliseconds) { runLoop.advanceMs(milliseconds); }
    ManualRunLoop& getRunLoop() { return runLoop; }

private:
    explicit HeadlessWindow(CFrame& frame);
    void createImage(int32_t width, int32_t height);

    CFrame& frame;
    ManualRunLoop runLoop;
    SharedPointer<CBitmap> image;
    SharedPointer<CDrawContext> context;
    bool keyboardTaken = false;
};

} // namespace Kit::Platform
