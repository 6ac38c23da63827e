// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace Kit
{
class IRunLoop;
}

// The host binding's editor view as the editor sees it (handed over with the open message):
// the editor asks it for a new window size and for the host's GUI run loop.
class IEditorHostView
{
public:
    virtual ~IEditorHostView() = default;
    // Asks the host to resize the editor's window; false when no host frame is known.
    virtual bool resizeHostView(int32_t width, int32_t height) = 0;
    // The host's GUI run loop as an opaque pointer (a Linux::IRunLoop of the VST3 SDK on
    // Linux), or null when the host offers none.
    virtual void* hostRunLoop() const = 0;
    // A binding that adapts its host's GUI loop to the kit's run loop itself hands it over here;
    // null leaves the editor to hostRunLoop().
    virtual Kit::IRunLoop* editorRunLoop() const { return nullptr; }
    // Physical pixels per nominal pixel of the screen the editor is on (2.0 on a screen at
    // 200 % display scaling); the editor's window is zoom x content scale pixels in size.
    virtual double contentScale() const { return 1.0; }
};
