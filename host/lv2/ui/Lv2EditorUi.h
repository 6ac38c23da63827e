// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CVSTParameterConnector.h"
#include "core/IEditorHostView.h"
#include "editor/kit/PollRunLoop.h"
#include "host/lv2/ui/Lv2EditorMessages.h"
#include "host/lv2/ui/Lv2UiFeatures.h"

#include "lv2/ui/ui.h"

#include <cstdint>
#include <memory>
#include <string>

class CPlugIn;
class StereoDelayPlugIn;

// The plug-in's own editor as an LV2 X11 UI. It keeps a plug-in object of its own as the
// editor's model: the editor edits the model, and every edit goes to the host as the control
// port's plain value; the host's port values set the model and the editor shows them. What the
// editor shows from the audio thread (tempo, LFO phase) and the preset name travel as atom
// messages. The editor's timers and X events run from the host's idle calls. UI thread only.
class Lv2EditorUi final : public IEditorHostView, public CVSTParameterConnector
{
public:
    struct Host
    {
        LV2UI_Write_Function write = nullptr;
        LV2UI_Controller controller = nullptr;
        Lv2UiFeatures features;
    };

    // The editor open in the host's parent window, or null when it cannot open there.
    static std::unique_ptr<Lv2EditorUi> open(const Host& host);
    ~Lv2EditorUi() override;
    Lv2EditorUi(const Lv2EditorUi&) = delete;
    Lv2EditorUi& operator=(const Lv2EditorUi&) = delete;

    // The editor's X11 window, a child of the parent window.
    LV2UI_Widget widget() const { return reinterpret_cast<LV2UI_Widget>(editorWindow); }
    void portEvent(uint32_t port, uint32_t size, uint32_t format, const void* buffer);
    // One turn of the editor's loop; true once the editor is closed.
    bool idle();

    // IEditorHostView
    bool resizeHostView(int32_t width, int32_t height) override;
    void* hostRunLoop() const override { return nullptr; }
    Kit::IRunLoop* editorRunLoop() const override { return &loop; }
    double contentScale() const override { return host.features.scaleFactor; }

    // CVSTParameterConnector: the editor's tags are the controls' list positions.
    void beginEdit(int32_t tag) override;
    void endEdit(int32_t tag) override;
    void setValueNormalized(int32_t tag, float value) override;

private:
    Lv2EditorUi(const Host& host, std::unique_ptr<CPlugIn> model, StereoDelayPlugIn& delay);
    bool openEditor();
    void closeEditor();
    bool isControl(int32_t position) const;
    void takeControlValue(uint32_t position, float plain);
    void showValue(uint32_t position) const;
    void takeMessage(const void* atom, uint32_t size);
    void sendPresetNameWhenChanged();
    void send(const std::vector<uint8_t>& atom) const;
    void touch(int32_t position, bool grabbed) const;

    Host host;
    Lv2EditorMessages messages;
    // Declared before the model: the editor the model owns uses the loop until it closes.
    mutable Kit::PollRunLoop loop;
    std::unique_ptr<CPlugIn> model;
    StereoDelayPlugIn& delay;
    unsigned long editorWindow = 0;
    std::string presetNameKnown;
    bool greeted = false;
};
