// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/kit/platform/win32/Win32Window.h"

#include "editor/kit/CFrame.h"
#include "editor/kit/CKeyCode.h"
#include "editor/kit/platform/win32/Direct2DGraphics.h"
#include "editor/kit/platform/win32/WicBitmap.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <windowsx.h>

namespace Kit::Platform
{

namespace
{

// Pairs a Windows virtual-key code with the kit's key for it.
struct KeyMapping
{
    WPARAM virtualKey;
    VirtualKey virt;
};

// Keys not listed here keep VKEY_NONE. They reach the kit only as Control+letter shortcuts or
// through WM_CHAR.
constexpr KeyMapping kVirtualKeys[] = {
    {VK_BACK, VKEY_BACK},     {VK_TAB, VKEY_TAB},       {VK_RETURN, VKEY_RETURN},
    {VK_ESCAPE, VKEY_ESCAPE}, {VK_SPACE, VKEY_SPACE},   {VK_END, VKEY_END},
    {VK_HOME, VKEY_HOME},     {VK_LEFT, VKEY_LEFT},     {VK_UP, VKEY_UP},
    {VK_RIGHT, VKEY_RIGHT},   {VK_DOWN, VKEY_DOWN},     {VK_PRIOR, VKEY_PAGEUP},
    {VK_NEXT, VKEY_PAGEDOWN}, {VK_INSERT, VKEY_INSERT}, {VK_DELETE, VKEY_DELETE},
};

// Bit 24 of a key message: the key of the extended set (the keypad's Enter).
constexpr LPARAM kExtendedKeyBit = 1 << 24;

// The high bit of GetKeyState is the key's state as of the message being handled, not at this
// instant.
bool isDown(int virtualKey)
{
    return (GetKeyState(virtualKey) & 0x8000) != 0;
}

// Modifiers in the kit's mouse and button flag set.
int32_t modifierFlags()
{
    int32_t flags = 0;
    if (isDown(VK_SHIFT))
        flags |= kShift;
    if (isDown(VK_CONTROL))
        flags |= kControl;
    if (isDown(VK_MENU))
        flags |= kAlt;
    return flags;
}

// The same keys in the key-code modifier set, which uses different bits.
uint8_t keyModifiers()
{
    uint8_t modifiers = 0;
    if (isDown(VK_SHIFT))
        modifiers |= MODIFIER_SHIFT;
    if (isDown(VK_CONTROL))
        modifiers |= MODIFIER_CONTROL;
    if (isDown(VK_MENU))
        modifiers |= MODIFIER_ALTERNATE;
    return modifiers;
}

// Buttons from the MK_ flags every mouse message carries.
int32_t buttonFlags(WPARAM keys)
{
    int32_t flags = modifierFlags();
    if (keys & MK_LBUTTON)
        flags |= kLButton;
    if (keys & MK_MBUTTON)
        flags |= kMButton;
    if (keys & MK_RBUTTON)
        flags |= kRButton;
    return flags;
}

bool anyButtonDown(WPARAM keys)
{
    return (keys & (MK_LBUTTON | MK_MBUTTON | MK_RBUTTON)) != 0;
}

// GET_X_LPARAM and GET_Y_LPARAM sign-extend. Under capture, a mouse left of or above the window
// therefore gives negative coordinates.
CPoint pointOf(LPARAM lParam)
{
    return CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
}

struct ButtonMessage
{
    UINT message;
    int32_t flag;
    bool pressed;
    bool doubleClick;
};

// Double-click messages count as presses, so every press is matched by one release.
constexpr ButtonMessage kButtonMessages[] = {
    {WM_LBUTTONDOWN, kLButton, true, false},  {WM_LBUTTONDBLCLK, kLButton, true, true},
    {WM_LBUTTONUP, kLButton, false, false},   {WM_MBUTTONDOWN, kMButton, true, false},
    {WM_MBUTTONDBLCLK, kMButton, true, true}, {WM_MBUTTONUP, kMButton, false, false},
    {WM_RBUTTONDOWN, kRButton, true, false},  {WM_RBUTTONDBLCLK, kRButton, true, true},
    {WM_RBUTTONUP, kRButton, false, false},
};

const ButtonMessage* buttonMessageOf(UINT message)
{
    for (const ButtonMessage& button : kButtonMessages)
        if (button.message == message)
            return &button;
    return nullptr;
}

} // namespace

std::unique_ptr<Win32Window> Win32Window::create(CFrame& frame, HWND parent)
{
    // The editor can only live inside an existing host window.
    if (!IsWindow(parent))
        return nullptr;
    std::unique_ptr<Win32Window> platformWindow(new Win32Window(frame));
    const CRect& size = frame.getViewSize();
    // The view size is rounded up to whole pixels with at least one pixel per side. For example,
    // 300.2 x 0 becomes 301 x 1.
    const int width = static_cast<int>(std::max(1.0, std::ceil(size.getWidth())));
    const int height = static_cast<int>(std::max(1.0, std::ceil(size.getHeight())));
    // The picture is made before the window, so the first WM_PAINT already has pixels to copy.
    if (!platformWindow->createPicture(width, height))
        return nullptr;
    platformWindow->window = Win32WindowClass::createWindow(
        *platformWindow, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, L"", width,
        height, parent);
    if (!platformWindow->window)
        return nullptr;
    return platformWindow;
}

Win32Window::Win32Window(CFrame& owner) : frame(owner) {}

// The window goes first so no message reaches a half-torn-down object. The scratches, which draw
// with Direct2D, are dropped before the picture is released.
Win32Window::~Win32Window()
{
    Win32WindowClass::destroyWindow(window);
    scratches.clear();
    releasePicture();
}

bool Win32Window::createPicture(int32_t width, int32_t height)
{
    releasePicture();
    pictureWidth = std::max(width, 1);
    pictureHeight = std::max(height, 1);
    BITMAPINFO description{};
    description.bmiHeader.biSize = sizeof description.bmiHeader;
    description.bmiHeader.biWidth = pictureWidth;
    // A negative height makes the DIB top-down. Row 0 is then the top row, matching the WIC row
    // order that copyFromScratch writes into pictureBits.
    description.bmiHeader.biHeight = -pictureHeight;
    description.bmiHeader.biPlanes = 1;
    // 32 bits with BI_RGB gives BGRA bytes and a stride of exactly pictureWidth * 4, the layout of
    // the scratch's premultiplied BGRA pixels.
    description.bmiHeader.biBitCount = 32;
    description.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    pictureContext = CreateCompatibleDC(nullptr);
    picture = CreateDIBSection(nullptr, &description, DIB_RGB_COLORS, &bits, nullptr, 0);
    // On failure, whatever handle was made stays set until the next releasePicture frees it.
    if (!pictureContext || !picture)
        return false;
    pictureBits = static_cast<uint8_t*>(bits);
    // The bitmap that was selected before is kept so it can be put back. A bitmap still selected
    // into a DC cannot be deleted.
    replacedBitmap = SelectObject(pictureContext, picture);
    return true;
}

void Win32Window::releasePicture()
{
    // The order is: restore the old selection, delete the bitmap, then delete the DC.
    if (pictureContext && replacedBitmap)
        SelectObject(pictureContext, replacedBitmap);
    if (picture)
        DeleteObject(picture);
    if (pictureContext)
        DeleteDC(pictureContext);
    pictureContext = nullptr;
    picture = nullptr;
    replacedBitmap = nullptr;
    pictureBits = nullptr;
}

void Win32Window::invalidated()
{
    if (!window)
        return;
    // Each dirty rect is rounded outward to whole pixels. FALSE asks for no background erase.
    for (const CRect& rect : frame.getDirtyRegion().getRects())
    {
        const RECT area{
            static_cast<LONG>(std::floor(rect.left)), static_cast<LONG>(std::floor(rect.top)),
            static_cast<LONG>(std::ceil(rect.right)), static_cast<LONG>(std::ceil(rect.bottom))};
        InvalidateRect(window, &area, FALSE);
    }
}

void Win32Window::paintNow()
{
    // UpdateWindow sends WM_PAINT at once if something is invalid, and does nothing otherwise.
    if (window)
        UpdateWindow(window);
}

void Win32Window::resize(int32_t width, int32_t height)
{
    // The whole frame is marked invalid because the new picture starts without the editor's
    // contents.
    createPicture(width, height);
    SetWindowPos(window, nullptr, 0, 0, pictureWidth, pictureHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    frame.invalid();
}

// The keyboard is the editor's only while a view needs the keys (a text field, an open menu);
// a click elsewhere leaves it with the host, so its shortcuts keep working.
void Win32Window::activate()
{
    // A hidden window takes no focus. Returning when focus is already ours keeps previousFocus
    // from becoming our own window.
    if (!IsWindowVisible(window) || GetFocus() == window)
        return;
    previousFocus = GetFocus();
    SetFocus(window);
}

void Win32Window::deactivate()
{
    // previousFocus is cleared even when focus has already moved elsewhere, so an old window is
    // never restored later.
    const HWND returnTo = std::exchange(previousFocus, nullptr);
    if (GetFocus() != window)
        return;
    // The remembered window may have been destroyed meanwhile. In that case focus goes to the
    // top-level host window instead.
    SetFocus(returnTo && IsWindow(returnTo) ? returnTo : GetAncestor(window, GA_ROOT));
}

void Win32Window::paint()
{
    PAINTSTRUCT paintInfo;
    // BeginPaint validates the update region, so the same area is not painted again.
    HDC target = BeginPaint(window, &paintInfo);
    // The picture always holds the whole editor: what is dirty is painted into it, and
    // whatever else the system asks for (an uncovered part) is shown as it is.
    paintDirtyRegion();
    // Only the rectangle the system asked for is copied from the picture.
    if (pictureContext)
        BitBlt(target, paintInfo.rcPaint.left, paintInfo.rcPaint.top,
               paintInfo.rcPaint.right - paintInfo.rcPaint.left,
               paintInfo.rcPaint.bottom - paintInfo.rcPaint.top, pictureContext,
               paintInfo.rcPaint.left, paintInfo.rcPaint.top, SRCCOPY);
    EndPaint(window, &paintInfo);
}

void Win32Window::paintDirtyRegion()
{
    const DirtyRegion& dirty = frame.getDirtyRegion();
    if (dirty.isEmpty() || !pictureBits)
        return;
    // One scratch covers the bounding box of all dirty rects, rounded outward and clipped to the
    // picture. For example, bounds (10.5, 20, 99.2, 40) give area (10, 20, 100, 40).
    const CRect bounds = dirty.getBounds();
    const RECT area{std::max<LONG>(0, static_cast<LONG>(std::floor(bounds.left))),
                    std::max<LONG>(0, static_cast<LONG>(std::floor(bounds.top))),
                    std::min<LONG>(pictureWidth, static_cast<LONG>(std::ceil(bounds.right))),
                    std::min<LONG>(pictureHeight, static_cast<LONG>(std::ceil(bounds.bottom)))};
    if (area.right <= area.left || area.bottom <= area.top || !prepareScratch(area))
        return;
    // The frame draws into the front scratch in frame coordinates and returns the rects it
    // actually painted. Only those are copied into the picture.
    const std::vector<CRect> painted = frame.paintDirtyRegion(*scratches.front().context);
    // Batched GDI work on the DIB is finished before its bits are written directly through memory.
    GdiFlush();
    for (const CRect& rect : painted)
        copyFromScratch(rect);
}

bool Win32Window::prepareScratch(const RECT& area)
{
    // Sizes rounded up, so that the same control repainting again and again reuses one.
    constexpr int32_t kStep = 64;
    // At most four scratch bitmaps are kept, with the most recently used in front.
    constexpr size_t kKeptSizes = 4;
    // Each side is rounded up to the next multiple of 64 above it, capped at the picture. For
    // example, 100 becomes 128, and 128 becomes 192.
    const int32_t width =
        std::min<int32_t>(pictureWidth, ((area.right - area.left) / kStep + 1) * kStep);
    const int32_t height =
        std::min<int32_t>(pictureHeight, ((area.bottom - area.top) / kStep + 1) * kStep);
    const auto found = std::find_if(scratches.begin(), scratches.end(),
                                    [width, height](const Scratch& kept) {
                                        return kept.bitmap->getWidth() == width &&
                                               kept.bitmap->getHeight() == height;
                                    });
    if (found != scratches.end())
        std::rotate(scratches.begin(), found, found + 1);
    else
    {
        Scratch made;
        made.bitmap = CBitmap::create(width, height);
        if (!made.bitmap)
            return false;
        // The context owns the graphics. The raw pointer is kept only to move its device origin.
        // The context spans the whole picture, so frame coordinates can be used unchanged.
        auto graphics = std::make_unique<Direct2DGraphics>(
            static_cast<WicBitmap&>(*made.bitmap->getPlatformBitmap()));
        made.graphics = graphics.get();
        made.context =
            makeOwned<CDrawContext>(std::move(graphics), CRect(0, 0, pictureWidth, pictureHeight));
        // When four are kept, the least recently used one is dropped.
        if (scratches.size() == kKeptSizes)
            scratches.pop_back();
        scratches.insert(scratches.begin(), std::move(made));
    }
    // The scratch covers the dirty area from its top-left corner, kept inside the picture.
    scratchOrigin = {std::min<LONG>(area.left, pictureWidth - width),
                     std::min<LONG>(area.top, pictureHeight - height)};
    // Frame point scratchOrigin lands on scratch pixel (0, 0). For example, area left 500 in a
    // 600-wide picture with a 128-wide scratch gives origin min(500, 472) = 472, so the scratch
    // spans 472 to 600. The origin is never right of area.left, and the scratch is wider than the
    // area, so the area always fits.
    scratches.front().graphics->setDeviceOrigin(CPoint(scratchOrigin.x, scratchOrigin.y));
    return true;
}

void Win32Window::copyFromScratch(const CRect& rect)
{
    const CBitmap& scratch = *scratches.front().bitmap;
    // Each painted rect is rounded outward and clipped to the part the scratch covers.
    const LONG left = std::max<LONG>(static_cast<LONG>(std::floor(rect.left)), scratchOrigin.x);
    const LONG top = std::max<LONG>(static_cast<LONG>(std::floor(rect.top)), scratchOrigin.y);
    const LONG right = std::min<LONG>(static_cast<LONG>(std::ceil(rect.right)),
                                      scratchOrigin.x + scratch.getWidth());
    const LONG bottom = std::min<LONG>(static_cast<LONG>(std::ceil(rect.bottom)),
                                       scratchOrigin.y + scratch.getHeight());
    if (right <= left || bottom <= top)
        return;
    // The rect is moved into scratch coordinates for CopyPixels.
    const WICRect source{left - scratchOrigin.x, top - scratchOrigin.y, right - left, bottom - top};
    const UINT stride = static_cast<UINT>(pictureWidth) * 4;
    // WIC writes straight into the DIB at (left, top). The picture's stride places each row.
    uint8_t* destination = pictureBits + size_t(top) * stride + size_t(left) * 4;
    // The bytes from destination to the end of the DIB, the buffer size CopyPixels checks against.
    const auto available =
        static_cast<UINT>(size_t(pictureHeight - top) * stride - size_t(left) * 4);
    static_cast<WicBitmap&>(*scratch.getPlatformBitmap())
        .getPixels()
        ->CopyPixels(&source, stride, available, destination);
}

void Win32Window::trackMouseLeaving()
{
    // One leave request is enough. WM_MOUSELEAVE ends it and clears the flag.
    if (trackingMouse)
        return;
    TRACKMOUSEEVENT tracking{};
    tracking.cbSize = sizeof tracking;
    tracking.dwFlags = TME_LEAVE;
    tracking.hwndTrack = window;
    trackingMouse = TrackMouseEvent(&tracking) != FALSE;
}

LRESULT Win32Window::handleMessage(HWND target, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A handler may close the frame, which destroys this window: the frame stays alive until
    // the message is done, and nothing of this object is touched after the handler ran.
    SharedPointer<CFrame> keepAlive(&frame);
    switch (message)
    {
    case WM_PAINT:
        paint();
        return 0;
    case WM_ERASEBKGND:
        // Nonzero reports the background as erased. That avoids a fill before the picture is
        // copied over every pixel.
        return 1;
    case WM_GETDLGCODE:
        // Asks hosts that use dialog navigation to pass on every key, Tab and Enter included.
        return DLGC_WANTALLKEYS | DLGC_WANTCHARS;
    case WM_KILLFOCUS:
        frame.platformOnFocusLost();
        return 0;
    case WM_CAPTURECHANGED:
        // Another window took the mouse in the middle of a drag (a host's dialog, a switch
        // to another program): the drag ends here, or its gesture would stay open.
        if (heldButton)
            frame.platformOnMouseUp(lastMouse, modifierFlags() | std::exchange(heldButton, 0));
        return 0;
    case WM_MOUSELEAVE:
        // The next mouse move must request leave tracking again.
        trackingMouse = false;
        frame.platformOnMouseExited();
        return 0;
    default:
        break;
    }
    // Messages neither handler takes go to the default window procedure.
    if (handleMouse(message, wParam, lParam) || handleKey(message, wParam, lParam))
        return 0;
    return DefWindowProcW(target, message, wParam, lParam);
}

bool Win32Window::handleMouse(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_MOUSEMOVE)
    {
        // Remembered so that a drag cut short by WM_CAPTURECHANGED can end at the last known
        // point.
        lastMouse = pointOf(lParam);
        trackMouseLeaving();
        frame.platformOnMouseMoved(pointOf(lParam), buttonFlags(wParam));
        return true;
    }
    if (message == WM_MOUSEWHEEL || message == WM_MOUSEHWHEEL)
    {
        handleWheel(message, wParam, lParam);
        return true;
    }
    if (!buttonMessageOf(message))
        return false;
    handleButton(message, wParam, lParam);
    return true;
}

void Win32Window::handleButton(UINT message, WPARAM wParam, LPARAM lParam)
{
    // handleMouse only calls this for listed messages, so the lookup is never null.
    const ButtonMessage& button = *buttonMessageOf(message);
    const CPoint where = pointOf(lParam);
    // The flags of a press or release name the button that changed, as the kit expects.
    int32_t flags = modifierFlags() | button.flag;
    if (!button.pressed)
    {
        // A release's wParam lists the buttons still down. Capture is kept until the last one is
        // up; for example, right pressed and released while left is held keeps it.
        if (!anyButtonDown(wParam))
        {
            heldButton = 0;
            if (GetCapture() == window)
                ReleaseCapture();
        }
        frame.platformOnMouseUp(where, flags);
        return;
    }
    if (button.doubleClick)
        flags |= kDoubleClick;
    // Only the last pressed button is remembered for a drag that capture loss ends.
    heldButton = button.flag;
    lastMouse = where;
    // With capture, moves and the release arrive even outside the window.
    SetCapture(window);
    frame.platformOnMouseDown(where, flags);
}

void Win32Window::handleWheel(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Wheel messages carry screen coordinates; a step is WHEEL_DELTA. Away from the user and
    // to the left count positive, as everywhere in the kit.
    POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // The kit expects client coordinates.
    ScreenToClient(window, &screen);
    // For example, a delta of 240 is 2 steps, and a fine-grained 60 is 0.25.
    const float steps = static_cast<float>(GET_WHEEL_DELTA_WPARAM(wParam)) / WHEEL_DELTA;
    const bool vertical = message == WM_MOUSEWHEEL;
    // The horizontal wheel counts positive to the right, so its sign is flipped.
    frame.platformOnWheel(CPoint(screen.x, screen.y),
                          vertical ? kMouseWheelAxisY : kMouseWheelAxisX, vertical ? steps : -steps,
                          modifierFlags());
}

bool Win32Window::handleKey(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CHAR)
    {
        handleCharacter(wParam);
        return true;
    }
    if (message != WM_KEYDOWN && message != WM_KEYUP)
        return false;
    CKeyCode key;
    // Each virtual key occurs at most once in the table, so at most one entry matches.
    for (const KeyMapping& mapping : kVirtualKeys)
        if (mapping.virtualKey == wParam)
            key.virt = mapping.virt;
    // The main Return and the keypad Enter share VK_RETURN. Only the extended bit tells them
    // apart.
    if (key.virt == VKEY_RETURN && (lParam & kExtendedKeyBit))
        key.virt = VKEY_ENTER;
    key.modifier = keyModifiers();
    if (key.virt == VKEY_NONE)
    {
        // A letter with Control (not AltGr, which is Control and Alt) is a shortcut such as
        // Ctrl+A; its WM_CHAR would only carry a control character.
        const bool shortcut =
            (key.modifier & (MODIFIER_CONTROL | MODIFIER_ALTERNATE)) == MODIFIER_CONTROL;
        // The virtual keys 'A' to 'Z' have the letters' codes. The character is always lower case,
        // so Ctrl+Shift+C gives 'c' with Shift among the modifiers.
        if (!shortcut || wParam < 'A' || wParam > 'Z')
            return false;
        key.character = U'a' + static_cast<char32_t>(wParam - 'A');
    }
    // The space is sent here with its character. Its WM_CHAR is dropped in handleCharacter.
    if (key.virt == VKEY_SPACE)
        key.character = U' ';
    // Only keys handled here get a key-up. Characters from WM_CHAR send key-down alone.
    if (message == WM_KEYDOWN)
        frame.platformOnKeyDown(key);
    else
        frame.platformOnKeyUp(key);
    return true;
}

void Win32Window::handleCharacter(WPARAM wParam)
{
    // WM_CHAR carries UTF-16 units. A high surrogate is held until its low partner arrives.
    const auto unit = static_cast<wchar_t>(wParam);
    if (IS_HIGH_SURROGATE(unit))
    {
        highSurrogate = unit;
        return;
    }
    char32_t character = unit;
    // For example, 0xD83D then 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A lone low
    // surrogate passes through as its own value.
    if (IS_LOW_SURROGATE(unit) && highSurrogate)
        character = 0x10000 + ((char32_t(highSurrogate) - 0xD800) << 10) + (unit - 0xDC00);
    // Cleared so a stale high surrogate never joins a later, unrelated unit.
    highSurrogate = 0;
    // Control characters and the space came with their key already.
    if (character <= U' ' || character == 0x7F)
        return;
    // The character is what the keys made: Control and Alt held for it (AltGr is both) are
    // part of typing it, not a shortcut.
    CKeyCode key;
    key.character = character;
    // Only Shift is passed on with a typed character.
    key.modifier = keyModifiers() & MODIFIER_SHIFT;
    frame.platformOnKeyDown(key);
}

} // namespace Kit::Platform
