// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/DelayEditorRegistration.h"

#include "editor/StereoDelayVSTGUI.h"

namespace
{
std::unique_ptr<PlugInEditor> createDelayEditor(StereoDelayPlugIn& plugIn)
{
    return std::make_unique<StereoDelayVSTGUI>(plugIn);
}

// Runs registerDelayEditor during static initialisation when the module loads; the bool exists
// only to trigger that call.
const bool registeredAtLoad = (registerDelayEditor(), true);
} // namespace

void registerDelayEditor()
{
    PlugInEditor::registerFactory(&createDelayEditor);
}
