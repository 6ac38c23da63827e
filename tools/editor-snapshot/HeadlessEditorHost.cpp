// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/editor-snapshot/HeadlessEditorHost.h"

#include "editor/DelayEditorRegistration.h"
#include "editor/StereoDelayVSTGUI.h"
#include "editor/kit/CControl.h"
#include "editor/kit/CFrame.h"
#include "editor/kit/platform/headless/HeadlessWindow.h"

// Installs an opener that gives every frame a headless window, then prepares a plug-in at the
// given sample rate.
HeadlessEditorHost::HeadlessEditorHost(int32_t sampleRate)
{
    registerDelayEditor();
    StereoDelayVSTGUI::setWindowOpener([](Kit::CFrame& frame, void*)
                                       { return Kit::Platform::HeadlessWindow::attach(frame); });
    delay = std::make_unique<StereoDelayPlugIn>();
    delay->sampleRate = sampleRate;
    delay->prepareToProcess();
}

// close sends the close message even when no editor is open.
HeadlessEditorHost::~HeadlessEditorHost()
{
    close();
}

// The plug-in is asked to open through an open message; each control's current value is then sent
// back normalized, as a host would after opening.
StereoDelayVSTGUI* HeadlessEditorHost::open()
{
    GuiMessage message;
    message.code = kGuiMessageOpenEditor;
    message.parentWindow = this; // any non-null handle: the window is headless
    message.editorView = static_cast<IEditorHostView*>(this);
    message.parameterConnector = this;
    // The plug-in answers with its PlugInEditor.
    openEditor =
        static_cast<StereoDelayVSTGUI*>(static_cast<PlugInEditor*>(delay->guiMessage(&message)));
    if (!openEditor)
        return nullptr;
    for (uint32_t index = 0; index < delay->controlCount; ++index)
    {
        const auto position = static_cast<int32_t>(index);
        sendValue(position,
                  openEditor->normalizeControlValue(position, delay->getControlValue(index), true));
    }
    // Clears the record so that it starts with the open editor.
    gestures.clear();
    return openEditor;
}

void HeadlessEditorHost::close()
{
    GuiMessage message;
    message.code = kGuiMessageCloseEditor;
    delay->guiMessage(&message);
    openEditor = nullptr;
}

// Needs an open editor whose frame has a headless platform window.
Kit::Platform::HeadlessWindow& HeadlessEditorHost::window() const
{
    return *dynamic_cast<Kit::Platform::HeadlessWindow*>(
        openEditor->getFrame()->getPlatformWindow());
}

// Null for a tag with no bound control; centreOf does not check this, so it needs a bound tag.
Kit::CControl* HeadlessEditorHost::control(int32_t tag) const
{
    const auto bound = openEditor->getControlMap().find(tag);
    return bound == openEditor->getControlMap().end() ? nullptr : bound->second;
}

Kit::CPoint HeadlessEditorHost::centreOf(int32_t tag) const
{
    const Kit::CControl* bound = control(tag);
    return bound->localToFrame(bound->getViewSize().getCenter());
}

// Moves the kit's clock on by one timer interval, which runs the editor's timer once.
void HeadlessEditorHost::tick() const
{
    window().advanceTimeMs(CVSTGUIController::kTimerIntervalMs);
}

void HeadlessEditorHost::beginEdit(int32_t tag)
{
    gestures.push_back("begin " + std::to_string(tag));
}

void HeadlessEditorHost::endEdit(int32_t tag)
{
    gestures.push_back("end " + std::to_string(tag));
}

// Records the edit, sends the value back to the editor as a value message, then sets it on the
// plug-in.
void HeadlessEditorHost::setValueNormalized(int32_t tag, float value)
{
    gestures.push_back("set " + std::to_string(tag));
    sendValue(tag, value);
    delay->setNormalizedControlValue(static_cast<uint32_t>(tag), value);
}

// Every request is accepted and recorded.
bool HeadlessEditorHost::resizeHostView(int32_t width, int32_t height)
{
    resizeRequests.emplace_back(width, height);
    return true;
}

void HeadlessEditorHost::sendValue(int32_t index, double normalized)
{
    GuiMessage message;
    message.code = kGuiMessageValueChanged;
    message.parameterIndex = index;
    message.value = normalized;
    delay->guiMessage(&message);
}
