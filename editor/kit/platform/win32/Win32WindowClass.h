// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <windows.h>

namespace Kit::Platform
{

// An object that handles the messages of one window of the kit's class.
class IWindowMessageTarget
{
public:
    virtual ~IWindowMessageTarget() = default;
    virtual LRESULT handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;
};

// The kit's one window class in this module, named after the module's address so that two
// copies of the library loaded at once never share a class (and a window procedure that may
// already be unloaded). Registered with the first window, unregistered when the module
// unloads.
class Win32WindowClass
{
public:
    // A window of the class whose messages go to target until it is destroyed. Null when the
    // system refuses.
    static HWND createWindow(IWindowMessageTarget& target, DWORD style, DWORD extendedStyle,
                             const wchar_t* title, int width, int height, HWND parent);
    // Destroys a window of the class without sending its last messages to its target, which
    // is usually being destroyed itself.
    static void destroyWindow(HWND window);
    // The module holding this code: the plug-in DLL inside a host, the program otherwise.
    static HINSTANCE moduleInstance();
};

} // namespace Kit::Platform
