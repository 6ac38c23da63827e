// SPDX-License-Identifier: GPL-3.0-or-later
// Windows has no window back end for the kit yet: only drawing (Direct2D, DirectWrite,
// WIC) is there. Frames cannot open on a window, and say so the documented way.
#include "editor/kit/platform/WindowFactory.h"

namespace Kit::Platform
{

std::unique_ptr<IPlatformWindow> createChildWindow(CFrame&, void*, IRunLoop&)
{
    return nullptr;
}

std::unique_ptr<IHostWindow> createHostWindow(const std::string&, int32_t, int32_t, IRunLoop&)
{
    return nullptr;
}

} // namespace Kit::Platform
