// SPDX-License-Identifier: GPL-3.0-or-later
// One delay plug-in object with its editor opened headless by the snapshot tool's host.
#pragma once

#include "editor/DelayEditorRegistration.h"
#include "editor/StereoDelayVSTGUI.h"
#include "editor/kit/CControl.h"
#include "editor/kit/CFrame.h"
#include "editor/kit/platform/headless/HeadlessWindow.h"
#include "editor/views/DelayGenericDialog.h"
#include "editor/views/DelayOptionsDialog.h"
#include "editor/views/DelayPresetsDialog.h"
#include "editor/views/DelaySavePresetDlg.h"
#include "tools/editor-snapshot/HeadlessEditorHost.h"

#include <gtest/gtest.h>

namespace EditorTest
{

struct OpenEditor : HeadlessEditorHost
{
    // scale 0: the size a new plug-in object opens at (100 %).
    explicit OpenEditor(double scale = 0.0)
    {
        plugIn().editorScale = scale;
        open();
    }

    StereoDelayVSTGUI* open() { return editor = HeadlessEditorHost::open(); }
    void close()
    {
        HeadlessEditorHost::close();
        editor = nullptr;
    }
    // Presses a command button (or any control) the way a click notifies.
    void press(Kit::CControl* button) const
    {
        button->setValue(button->getValue() >= 1.0f ? 0.0f : 1.0f);
        editor->valueChanged(button);
    }

    StereoDelayVSTGUI* editor = nullptr;
};

} // namespace EditorTest
