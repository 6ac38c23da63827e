// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/editor-snapshot/EditorSnapshot.h"

#include "editor/StereoDelayVSTGUI.h"
#include "editor/kit/platform/headless/HeadlessWindow.h"
#include "tools/editor-snapshot/HeadlessEditorHost.h"

#include <cstring>

namespace
{
int32_t positionOfControlNamed(const StereoDelayPlugIn& plugIn, const std::string& name)
{
    for (uint32_t index = 0; index < plugIn.controlCount; ++index)
    {
        if (name == plugIn.controlArray[index]->name)
            return static_cast<int32_t>(index);
    }
    return -1;
}

Kit::CPoint pointOf(const SnapshotOptions::Point& point)
{
    return {point.x, point.y};
}
} // namespace

bool EditorSnapshot::render(const SnapshotOptions& options, std::string& error)
{
    HeadlessEditorHost host;
    StereoDelayPlugIn& plugIn = host.plugIn();
    for (const SnapshotOptions::Setting& setting : options.settings)
    {
        const int32_t position = positionOfControlNamed(plugIn, setting.controlName);
        if (position < 0)
        {
            error = "no control named \"" + setting.controlName + "\"";
            return false;
        }
        plugIn.setControlValue(static_cast<uint32_t>(position), setting.plainValue);
    }
    plugIn.editorScale = options.scale();
    host.screenScale = options.contentScale;
    StereoDelayVSTGUI* editor = host.open();
    if (!editor)
    {
        error = "the editor did not open";
        return false;
    }
    if (options.colourScheme != 0)
        editor->applyOption(options.colourScheme, 0.0f);
    host.tick(); // the rebuild in the scheme's colours, and the end of the opening hold
    if (options.drag)
    {
        const Kit::CPoint from = pointOf(options.drag->from);
        host.window().drag(from, from + pointOf(options.drag->by));
        host.tick();
    }
    if (options.hover)
        host.window().mouseMove(pointOf(*options.hover));
    if (!host.window().savePng(options.outputPath))
    {
        error = "cannot write " + options.outputPath;
        return false;
    }
    return true;
}
