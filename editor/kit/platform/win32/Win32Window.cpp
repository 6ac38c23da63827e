// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/kit/platform/win32/Win32Window.h"

#include "editor/kit/CFrame.h"
#include "editor/kit/CKeyCode.h"
#include "editor/kit/platform/PlatformFactory.h"
#include "editor/kit/platform/win32/WicBitmap.h"

#include <algorithm>
#include <cmath>
#include <windowsx.h>

namespace Kit::Platform
{

namespace
{

struct KeyMapping
{
    WPARAM virtualKey;
    VirtualKey virt;
};

constexpr KeyMapping kVirtualKeys[] = {
    {VK_BACK, VKEY_BACK},     {VK_TAB, VKEY_TAB},       {VK_RETURN, VKEY_RETURN},
    {VK_ESCAPE, VKEY_ESCAPE}, {VK_SPACE, VKEY_SPACE},   {VK_END, VKEY_END},
    {VK_HOME, VKEY_HOME},     {VK_LEFT, VKEY_LEFT},     {VK_UP, VKEY_UP},
    {VK_RIGHT, VKEY_RIGHT},   {VK_DOWN, VKEY_DOWN},     {VK_PRIOR, VKEY_PAGEUP},
    {VK_NEXT, VKEY_PAGEDOWN}, {VK_INSERT, VKEY_INSERT}, {VK_DELETE, VKEY_DELETE},
};

// Bit 24 of a key message: the key of the extended set (the keypad's Enter).
constexpr LPARAM kExtendedKeyBit = 1 << 24;

bool isDown(int virtualKey)
{
    return (GetKeyState(virtualKey) & 0x8000) != 0;
}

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
    if (!IsWindow(parent))
        return nullptr;
    std::unique_ptr<Win32Window> platformWindow(new Win32Window(frame));
    const CRect& size = frame.getViewSize();
    const int width = static_cast<int>(std::max(1.0, std::ceil(size.getWidth())));
    const int height = static_cast<int>(std::max(1.0, std::ceil(size.getHeight())));
    platformWindow->createBackBuffer(width, height);
    platformWindow->window = Win32WindowClass::createWindow(
        *platformWindow, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, L"", width,
        height, parent);
    if (!platformWindow->window || !platformWindow->backContext)
        return nullptr;
    return platformWindow;
}

Win32Window::Win32Window(CFrame& owner) : frame(owner) {}

Win32Window::~Win32Window()
{
    Win32WindowClass::destroyWindow(window);
}

void Win32Window::createBackBuffer(int32_t width, int32_t height)
{
    backContext.reset();
    backBuffer = CBitmap::create(std::max(width, 1), std::max(height, 1));
    if (!backBuffer)
        return;
    backContext =
        makeOwned<CDrawContext>(createGraphics(*backBuffer->getPlatformBitmap()),
                                CRect(0, 0, backBuffer->getWidth(), backBuffer->getHeight()));
}

void Win32Window::invalidated()
{
    if (!window)
        return;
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
    if (window)
        UpdateWindow(window);
}

void Win32Window::resize(int32_t width, int32_t height)
{
    createBackBuffer(width, height);
    SetWindowPos(window, nullptr, 0, 0, std::max(width, 1), std::max(height, 1),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    frame.invalid();
}

void Win32Window::activate()
{
    if (IsWindowVisible(window))
        SetFocus(window);
}

void Win32Window::paint()
{
    PAINTSTRUCT paintInfo;
    HDC target = BeginPaint(window, &paintInfo);
    // The back buffer always holds the whole picture: the frame repaints what is dirty into
    // it, and whatever the system asks for beyond that (an uncovered part) is copied as is.
    if (backContext)
    {
        frame.paintDirtyRegion(*backContext);
        copyToWindow(target, paintInfo.rcPaint);
    }
    EndPaint(window, &paintInfo);
}

void Win32Window::copyToWindow(HDC target, const RECT& area)
{
    auto& pixels = static_cast<WicBitmap&>(*backBuffer->getPlatformBitmap());
    pixels.finishDrawing();
    const WICRect whole{0, 0, pixels.getWidth(), pixels.getHeight()};
    ComPointer<IWICBitmapLock> lock;
    UINT stride = 0;
    UINT bytes = 0;
    BYTE* data = nullptr;
    if (FAILED(pixels.getPixels()->Lock(&whole, WICBitmapLockRead, lock.put())) ||
        FAILED(lock->GetStride(&stride)) || FAILED(lock->GetDataPointer(&bytes, &data)))
        return;
    BITMAPINFO description{};
    description.bmiHeader.biSize = sizeof description.bmiHeader;
    description.bmiHeader.biWidth = static_cast<LONG>(stride / 4);
    description.bmiHeader.biHeight = -pixels.getHeight();
    description.bmiHeader.biPlanes = 1;
    description.bmiHeader.biBitCount = 32;
    description.bmiHeader.biCompression = BI_RGB;
    const LONG right = std::min<LONG>(area.right, pixels.getWidth());
    const LONG bottom = std::min<LONG>(area.bottom, pixels.getHeight());
    if (right <= area.left || bottom <= area.top)
        return;
    const int width = static_cast<int>(right - area.left);
    const int height = static_cast<int>(bottom - area.top);
    StretchDIBits(target, area.left, area.top, width, height, area.left, area.top, width, height,
                  data, &description, DIB_RGB_COLORS, SRCCOPY);
}

void Win32Window::trackMouseLeaving()
{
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
        return 1;
    case WM_GETDLGCODE:
        return DLGC_WANTALLKEYS | DLGC_WANTCHARS;
    case WM_KILLFOCUS:
        frame.platformOnFocusLost();
        return 0;
    case WM_MOUSELEAVE:
        trackingMouse = false;
        frame.platformOnMouseExited();
        return 0;
    default:
        break;
    }
    if (handleMouse(message, wParam, lParam) || handleKey(message, wParam, lParam))
        return 0;
    return DefWindowProcW(target, message, wParam, lParam);
}

bool Win32Window::handleMouse(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_MOUSEMOVE)
    {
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
    const ButtonMessage& button = *buttonMessageOf(message);
    const CPoint where = pointOf(lParam);
    // The flags of a press or release name the button that changed, as the kit expects.
    int32_t flags = modifierFlags() | button.flag;
    if (!button.pressed)
    {
        if (!anyButtonDown(wParam) && GetCapture() == window)
            ReleaseCapture();
        frame.platformOnMouseUp(where, flags);
        return;
    }
    if (button.doubleClick)
        flags |= kDoubleClick;
    SetCapture(window);
    if (GetFocus() != window)
        SetFocus(window);
    frame.platformOnMouseDown(where, flags);
}

void Win32Window::handleWheel(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Wheel messages carry screen coordinates; a step is WHEEL_DELTA. Away from the user and
    // to the left count positive, as everywhere in the kit.
    POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ScreenToClient(window, &screen);
    const float steps = static_cast<float>(GET_WHEEL_DELTA_WPARAM(wParam)) / WHEEL_DELTA;
    const bool vertical = message == WM_MOUSEWHEEL;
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
    for (const KeyMapping& mapping : kVirtualKeys)
        if (mapping.virtualKey == wParam)
            key.virt = mapping.virt;
    if (key.virt == VKEY_RETURN && (lParam & kExtendedKeyBit))
        key.virt = VKEY_ENTER;
    if (key.virt == VKEY_NONE)
        return false;
    if (key.virt == VKEY_SPACE)
        key.character = U' ';
    key.modifier = keyModifiers();
    if (message == WM_KEYDOWN)
        frame.platformOnKeyDown(key);
    else
        frame.platformOnKeyUp(key);
    return true;
}

void Win32Window::handleCharacter(WPARAM wParam)
{
    const auto unit = static_cast<wchar_t>(wParam);
    if (IS_HIGH_SURROGATE(unit))
    {
        highSurrogate = unit;
        return;
    }
    char32_t character = unit;
    if (IS_LOW_SURROGATE(unit) && highSurrogate)
        character = 0x10000 + ((char32_t(highSurrogate) - 0xD800) << 10) + (unit - 0xDC00);
    highSurrogate = 0;
    // Control characters and the space came with their key already.
    if (character <= U' ' || character == 0x7F)
        return;
    CKeyCode key;
    key.character = character;
    key.modifier = keyModifiers();
    frame.platformOnKeyDown(key);
}

} // namespace Kit::Platform
