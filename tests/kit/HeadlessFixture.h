// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/CControl.h"
#include "editor/kit/CFrame.h"
#include "editor/kit/IControlListener.h"
#include "editor/kit/VSTGUIEditorInterface.h"
#include "editor/kit/platform/headless/HeadlessWindow.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace KitTest
{

// Provides the shared test fixture. A test that calls openFrame gets a CFrame of the requested
// size attached to a headless window, an editor interface reporting linear knob mode, and a
// RecordingListener whose logs tests compare against. TearDown closes whatever frame is left, so a
// test that closes its own frame must set frame to null first.
class LinearKnobEditor : public Kit::VSTGUIEditorInterface
{
public:
    int32_t getKnobMode() const override { return Kit::kLinearMode; }
};

// Records what a listener hears, in order: "begin:TAG", "value:TAG=V", "end:TAG".
class RecordingListener : public Kit::IControlListener
{
public:
    void valueChanged(Kit::CControl* control) override
    {
        events.push_back("value:" + std::to_string(control->getTag()));
        // values gains one entry per value event, in the same order, recording the control's value
        // at notification time.
        values.push_back(control->getValue());
    }
    void controlBeginEdit(Kit::CControl* control) override
    {
        events.push_back("begin:" + std::to_string(control->getTag()));
    }
    void controlEndEdit(Kit::CControl* control) override
    {
        events.push_back("end:" + std::to_string(control->getTag()));
    }
    std::vector<std::string> events;
    std::vector<float> values;
};

// A frame of the given size on a headless window, closed after each test.
class HeadlessFixture : public ::testing::Test
{
protected:
    void openFrame(Kit::CCoord width, Kit::CCoord height)
    {
        frame = new Kit::CFrame(Kit::CRect(0, 0, width, height), &editor);
        window = Kit::Platform::HeadlessWindow::attach(*frame);
        // On failure, ASSERT_NE returns only from openFrame; the test is still marked failed.
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override
    {
        if (frame)
            frame->close();
    }

    // The frame holds this editor's address; TearDown closes the frame while the fixture's members
    // still exist.
    LinearKnobEditor editor;
    RecordingListener listener;
    Kit::CFrame* frame = nullptr;
    Kit::Platform::HeadlessWindow* window = nullptr;
};

} // namespace KitTest
