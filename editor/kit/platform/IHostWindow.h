// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace Kit::Platform
{

// A top-level window for stand-alone programs, playing the part a plug-in host plays:
// frames open inside it through its native handle.
class IHostWindow
{
public:
    virtual ~IHostWindow() = default;
    virtual void* getNativeHandle() const = 0;
    // True once the user asked the window system to close the window.
    virtual bool isClosed() const = 0;
};

} // namespace Kit::Platform
