// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/kit/platform/headless/HeadlessWindow.h"

#include "editor/kit/CFrame.h"
#include "editor/kit/RunLoopRegistry.h"
#include "editor/kit/Utf8.h"
#include "editor/kit/platform/PlatformFactory.h"

#include <cmath>
#include <memory>

namespace Kit::Platform
{

// The window is handed to the frame through open. The returned raw pointer lets tests drive it;
// null when open refuses.
HeadlessWindow* HeadlessWindow::attach(CFrame& frame)
{
    auto* window = new HeadlessWindow(frame);
    if (!frame.open(std::unique_ptr<IPlatformWindow>(window)))
        return nullptr;
    return window;
}

// The run loop is installed for the window's lifetime and uninstalled in the destructor.
// Fractional view sizes round up, e.g. 100.5 becomes 101 pixels.
HeadlessWindow::HeadlessWindow(CFrame& owner) : frame(owner)
{
    RunLoopRegistry::install(&runLoop);
    const CRect& size = frame.getViewSize();
    createImage(static_cast<int32_t>(std::ceil(size.getWidth())),
                static_cast<int32_t>(std::ceil(size.getHeight())));
}

HeadlessWindow::~HeadlessWindow()
{
    RunLoopRegistry::uninstall(&runLoop);
}

void HeadlessWindow::createImage(int32_t width, int32_t height)
{
    // The old context draws into the old image, so it is released before the image is replaced. If
    // creating the image fails, the context stays null and render paints nothing.
    context.reset();
    image = CBitmap::create(width, height);
    if (image)
        context = makeOwned<CDrawContext>(createGraphics(*image->getPlatformBitmap()),
                                          CRect(0, 0, width, height));
}

void HeadlessWindow::resize(int32_t width, int32_t height)
{
    createImage(width, height);
    // The new image starts transparent, so the whole frame must be repainted.
    frame.invalid();
}

std::vector<CRect> HeadlessWindow::render()
{
    if (!context)
        return {};
    // Returns the rectangles the frame painted this time.
    return frame.paintDirtyRegion(*context);
}

bool HeadlessWindow::savePng(const std::string& path)
{
    // Rendering first brings every pending dirty region into the image before it is written.
    render();
    return image && image->savePng(path);
}

CMouseEventResult HeadlessWindow::mouseMove(const CPoint& where, const CButtonState& buttons)
{
    return frame.platformOnMouseMoved(where, buttons);
}

CMouseEventResult HeadlessWindow::mouseDown(const CPoint& where, const CButtonState& buttons)
{
    // A move with only the modifier state first brings the frame to the press point, as a real
    // pointer would.
    frame.platformOnMouseMoved(where, buttons.getModifierState());
    return frame.platformOnMouseDown(where, buttons);
}

CMouseEventResult HeadlessWindow::mouseUp(const CPoint& where, const CButtonState& buttons)
{
    return frame.platformOnMouseUp(where, buttons);
}

void HeadlessWindow::click(const CPoint& where, const CButtonState& buttons)
{
    mouseDown(where, buttons);
    mouseUp(where, buttons);
}

// Sends steps evenly spaced moves between the press and the release. From (0, 0) to (10, 0) with
// steps 2 moves to (5, 0) then (10, 0); steps below 1 sends no moves.
void HeadlessWindow::drag(const CPoint& from, const CPoint& to, const CButtonState& buttons,
                          int32_t steps)
{
    mouseDown(from, buttons);
    for (int32_t step = 1; step <= steps; ++step)
    {
        const double t = double(step) / steps;
        mouseMove(CPoint(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t), buttons);
    }
    mouseUp(to, buttons);
}

void HeadlessWindow::mouseLeave()
{
    frame.platformOnMouseExited();
}

bool HeadlessWindow::wheel(const CPoint& where, float distance, CMouseWheelAxis axis,
                           const CButtonState& buttons)
{
    // As in mouseDown, the pointer is moved to the wheel position first.
    frame.platformOnMouseMoved(where, buttons.getModifierState());
    return frame.platformOnWheel(where, axis, distance, buttons);
}

int32_t HeadlessWindow::keyDown(const CKeyCode& key)
{
    return frame.platformOnKeyDown(key);
}

int32_t HeadlessWindow::keyUp(const CKeyCode& key)
{
    return frame.platformOnKeyUp(key);
}

// Each decoded code point becomes a key press and release carrying only the character.
void HeadlessWindow::typeText(std::string_view utf8)
{
    for (char32_t character : Utf8::decode(utf8))
    {
        CKeyCode key;
        key.character = character;
        keyDown(key);
        keyUp(key);
    }
}

void HeadlessWindow::loseFocus()
{
    frame.platformOnFocusLost();
}

} // namespace Kit::Platform
