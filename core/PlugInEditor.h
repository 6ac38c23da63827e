// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>

#include "core/PlugInMessages.h"

class StereoDelayPlugIn;

// The plug-in's own editor as the plug-in object sees it: the editor messages of the host
// binding arrive here. The editor library registers the factory; a build without an editor
// (the offline renderer, the Windows module, the sanitizer builds) registers none, and the
// plug-in then reports that it has no editor of its own.
class PlugInEditor
{
public:
    using Factory = std::unique_ptr<PlugInEditor> (*)(StereoDelayPlugIn& plugIn);

    virtual ~PlugInEditor() = default;

    // Message 5: writes the editor's rectangle (left, top, right, bottom) into msg.
    virtual void answerSize(GuiMessage& msg) = 0;
    // Message 6: opens the editor in msg.parentWindow and writes its size into msg.
    virtual bool open(GuiMessage& msg) = 0;
    // Message 7.
    virtual void close() = 0;
    // Message 13: the host's parameter at list position index has this normalized value.
    virtual void parameterChanged(int32_t index, double normalized) = 0;
    virtual void setPresetName(const std::string& name) = 0;

    static void registerFactory(Factory factory);
    static Factory factory();
};
