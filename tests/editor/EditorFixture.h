// SPDX-License-Identifier: GPL-3.0-or-later
// One delay plug-in object with its editor opened headless, and a connector that answers like
// the host component: every value comes back as a value message and reaches the plug-in.
#pragma once

#include "core/CVSTParameterConnector.h"
#include "core/IEditorHostView.h"
#include "core/StereoDelayPlugIn.h"
#include "editor/DelayEditorRegistration.h"
#include "editor/StereoDelayVSTGUI.h"
#include "editor/kit/CControl.h"
#include "editor/kit/CFrame.h"
#include "editor/kit/platform/headless/HeadlessWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace EditorTest
{

// Records the gestures as "begin 6", "set 6", "end 6" and echoes each value as the component
// does (message 13 back to the editor, the value into the plug-in).
class EchoingConnector : public CVSTParameterConnector
{
public:
    explicit EchoingConnector(StereoDelayPlugIn& delay) : plugIn(delay) {}
    void beginEdit(int32_t tag) override { log.push_back("begin " + std::to_string(tag)); }
    void endEdit(int32_t tag) override { log.push_back("end " + std::to_string(tag)); }
    void setValueNormalized(int32_t tag, float value) override
    {
        log.push_back("set " + std::to_string(tag));
        GuiMessage echo;
        echo.code = kGuiMessageValueChanged;
        echo.parameterIndex = tag;
        echo.value = value;
        plugIn.guiMessage(&echo);
        plugIn.setNormalizedControlValue(static_cast<uint32_t>(tag), value, false);
    }
    StereoDelayPlugIn& plugIn;
    std::vector<std::string> log;
};

class RecordingHostView : public IEditorHostView
{
public:
    bool resizeHostView(int32_t width, int32_t height) override
    {
        sizes.emplace_back(width, height);
        return true;
    }
    void* hostRunLoop() const override { return nullptr; }
    std::vector<std::pair<int32_t, int32_t>> sizes;
};

inline void openHeadless()
{
    registerDelayEditor();
    StereoDelayVSTGUI::setWindowOpener([](Kit::CFrame& frame, void*)
                                       { return Kit::Platform::HeadlessWindow::attach(frame); });
}

// A delay at 44.1 kHz whose editor is open (message 6, then every parameter as message 13).
struct OpenEditor
{
    OpenEditor()
    {
        openHeadless();
        plugIn = std::make_unique<StereoDelayPlugIn>();
        plugIn->sampleRate = 44100;
        plugIn->prepareToProcess();
        connector = std::make_unique<EchoingConnector>(*plugIn);
        open();
    }
    ~OpenEditor() { close(); }

    StereoDelayVSTGUI* open()
    {
        GuiMessage message;
        message.code = kGuiMessageOpenEditor;
        message.parentWindow = &hostView; // any non-null handle: the window is headless
        message.editorView = static_cast<IEditorHostView*>(&hostView);
        message.parameterConnector = connector.get();
        // The plug-in answers with its PlugInEditor.
        editor = static_cast<StereoDelayVSTGUI*>(
            static_cast<PlugInEditor*>(plugIn->guiMessage(&message)));
        if (!editor)
            return nullptr;
        for (uint32_t index = 0; index < plugIn->controlCount; ++index)
        {
            GuiMessage value;
            value.code = kGuiMessageValueChanged;
            value.parameterIndex = static_cast<int32_t>(index);
            value.value = editor->normalizeControlValue(static_cast<int32_t>(index),
                                                        plugIn->getControlValue(index), true);
            plugIn->guiMessage(&value);
        }
        connector->log.clear();
        return editor;
    }
    void close()
    {
        GuiMessage message;
        message.code = kGuiMessageCloseEditor;
        plugIn->guiMessage(&message);
        editor = nullptr;
    }

    Kit::Platform::HeadlessWindow& window() const
    {
        return *dynamic_cast<Kit::Platform::HeadlessWindow*>(
            editor->getFrame()->getPlatformWindow());
    }
    Kit::CControl* control(int32_t tag) const
    {
        const auto bound = editor->getControlMap().find(tag);
        return bound == editor->getControlMap().end() ? nullptr : bound->second;
    }
    // The centre of a bound control in frame coordinates.
    Kit::CPoint centreOf(int32_t tag) const
    {
        const Kit::CControl* bound = control(tag);
        return bound->localToFrame(bound->getViewSize().getCenter());
    }
    // Presses a command button (or any control) the way a click would notify.
    void press(Kit::CControl* button) const
    {
        button->setValue(button->getValue() >= 1.0f ? 0.0f : 1.0f);
        editor->valueChanged(button);
    }
    void tick() const { window().advanceTimeMs(CVSTGUIController::kTimerIntervalMs); }

    std::unique_ptr<StereoDelayPlugIn> plugIn;
    std::unique_ptr<EchoingConnector> connector;
    RecordingHostView hostView;
    StereoDelayVSTGUI* editor = nullptr;
};

} // namespace EditorTest
