// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/editor-snapshot/EditorSnapshot.h"

#include "core/ControlCatalogue.h"
#include "editor/StereoDelayVSTGUI.h"
#include "editor/kit/platform/headless/HeadlessWindow.h"
#include "tools/common/ControlSettings.h"
#include "tools/editor-snapshot/HeadlessEditorHost.h"

#include <vector>

namespace
{
Kit::CPoint pointOf(const SnapshotOptions::Point& point)
{
    return {point.x, point.y};
}
} // namespace

// Control values are given to the plug-in before the editor opens, the scheme is applied to the
// open editor, and one tick follows before the drag and hover.
bool EditorSnapshot::render(const SnapshotOptions& options, std::string& error)
{
    HeadlessEditorHost host;
    StereoDelayPlugIn& plugIn = host.plugIn();
    const auto catalogue = ControlCatalogue::controls();
    std::vector<ControlValue> values;
    // An unknown or unreadable setting stops here, before any editor is opened.
    if (!ControlSettings({catalogue.begin(), catalogue.end()})
             .resolveAll(options.controlSettings, values, error))
        return false;
    for (const ControlValue& value : values)
        plugIn.setControlValue(value.position, static_cast<float>(value.plainValue));
    plugIn.editorScale = options.scale();
    host.screenScale = options.contentScale;
    StereoDelayVSTGUI* editor = host.open();
    if (!editor)
    {
        error = "the editor did not open";
        return false;
    }
    // Scheme 0 is not applied.
    if (options.colourScheme != 0)
        editor->applyOption(options.colourScheme, 0.0f);
    host.tick(); // the rebuild in the scheme's colours, and the end of the opening hold
    if (options.drag)
    {
        const Kit::CPoint from = pointOf(options.drag->from);
        host.window().drag(from, from + pointOf(options.drag->by));
        host.tick();
    }
    // The hover is the last step and no tick follows it.
    if (options.hover)
        host.window().mouseMove(pointOf(*options.hover));
    if (!host.window().savePng(options.outputPath))
    {
        error = "cannot write " + options.outputPath;
        return false;
    }
    return true;
}
