// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/kit/platform/win32/Win32WindowClass.h"

#include <cwchar>

namespace Kit::Platform
{

namespace
{

// Finds the message target through the window's user-data slot. createWindow passes the target as
// the creation parameter, and it is stored here on WM_NCCREATE, so any message arriving before
// that finds a null slot and goes to DefWindowProcW.
LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE)
    {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    auto* target =
        reinterpret_cast<IWindowMessageTarget*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // WM_NCDESTROY is the window's last message. The slot is cleared so that nothing read from
    // this window afterwards can reach a target that may already be gone.
    if (message == WM_NCDESTROY)
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    // The target never sees WM_NCCREATE or WM_NCDESTROY. The default procedure answers them, so
    // its WM_NCCREATE result is what lets creation go on.
    if (!target || message == WM_NCCREATE || message == WM_NCDESTROY)
        return DefWindowProcW(window, message, wParam, lParam);
    return target->handleMessage(window, message, wParam, lParam);
}

class Registration
{
public:
    // The module handle, printed with %p, makes the class name differ between loaded copies of the
    // module. A failed registration leaves atom at 0, and className then reports null.
    Registration()
    {
        std::swprintf(name, sizeof name / sizeof name[0], L"MurmexKitWindow%p",
                      static_cast<void*>(Win32WindowClass::moduleInstance()));
        WNDCLASSEXW description{};
        description.cbSize = sizeof description;
        // Without CS_DBLCLKS the system sends only plain button messages, never double-click
        // messages.
        description.style = CS_DBLCLKS;
        description.lpfnWndProc = windowProcedure;
        description.hInstance = Win32WindowClass::moduleInstance();
        // The class cursor is the one the default handling shows while the pointer is over the
        // window.
        description.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        description.lpszClassName = name;
        atom = RegisterClassExW(&description);
    }
    // Runs when the module unloads; by then every window of the class is gone (the editor
    // closes them before the host may unload us), so the class can go as well.
    ~Registration()
    {
        if (atom)
            UnregisterClassW(name, Win32WindowClass::moduleInstance());
    }
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;

    // Null tells createWindow that registration failed.
    const wchar_t* className() const { return atom ? name : nullptr; }

private:
    // swprintf writes at most this many wide characters, including the terminator, so a longer
    // name is cut short rather than overflowing.
    wchar_t name[48]{};
    ATOM atom = 0;
};

} // namespace

HINSTANCE Win32WindowClass::moduleInstance()
{
    // The lambda runs once, on the first call. It asks for the module containing windowProcedure's
    // code, and the unchanged-refcount flag means no matching FreeLibrary is owed. If the call
    // fails, module stays null.
    static const HINSTANCE instance = []
    {
        HMODULE module = nullptr;
        GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                               GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           reinterpret_cast<LPCWSTR>(&windowProcedure), &module);
        return module;
    }();
    return instance;
}

HWND Win32WindowClass::createWindow(IWindowMessageTarget& target, DWORD style, DWORD extendedStyle,
                                    const wchar_t* title, int width, int height, HWND parent)
{
    // The static local registers the class on the first call and unregisters it during static
    // destruction at module unload. A failed registration is kept, so every later call also
    // returns null.
    static const Registration registration;
    if (!registration.className())
        return nullptr;
    // Windows are placed at 0,0 in the parent. &target is the creation parameter that
    // windowProcedure stores on WM_NCCREATE.
    return CreateWindowExW(extendedStyle, registration.className(), title, style, 0, 0, width,
                           height, parent, nullptr, moduleInstance(), &target);
}

void Win32WindowClass::destroyWindow(HWND window)
{
    if (!window)
        return;
    // Clearing the slot first sends every message generated by DestroyWindow to DefWindowProcW
    // instead of to the target.
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    DestroyWindow(window);
}

} // namespace Kit::Platform
