// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/PlugInEditor.h"
#include "editor/CVSTGUIController.h"
#include "editor/DelayFrameLayout.h"
#include "editor/DelayPresetFlow.h"
#include "editor/display/ValueDisplay.h"
#include "editor/kit/IMouseObserver.h"
#include "editor/skin/DelayHelper.h"
#include "editor/skin/SkinProvider.h"
#include "editor/views/ControlMap.h"
#include "editor/views/IEditorOptions.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace Kit
{
class IRunLoop;
}
class IEditorHostView;
class StereoDelayPlugIn;

// The delay's editor: builds the window at its own scale and colour scheme, keeps the controls
// and the plug-in's parameters in step both ways, handles the header buttons, zoom and A/B,
// and runs the 50 ms timer (value display, LFO animation, tempo and LFO-picture hand-over from
// the audio thread). Two editors in one process share nothing but the decoded skin images.
class StereoDelayVSTGUI final : public CVSTGUIController,
                                public Kit::IMouseObserver,
                                public PlugInEditor,
                                public IEditorOptions
{
public:
    // Opens the frame of an editor in a parent window; the default opens an X11 child window.
    // Tools and tests replace it to open headless frames.
    using WindowOpener = std::function<bool(Kit::CFrame& frame, void* parentWindow)>;
    static void setWindowOpener(WindowOpener opener);

    explicit StereoDelayVSTGUI(StereoDelayPlugIn& plugIn);
    ~StereoDelayVSTGUI() override;

    // PlugInEditor: the messages of the host binding.
    void answerSize(GuiMessage& msg) override;
    bool open(GuiMessage& msg) override;
    void close() override;
    void parameterChanged(int32_t index, double normalized) override;
    void setPresetName(const std::string& name) override;
    // Redraws the LFO picture and everything else from the plug-in's state (after a preset).
    void refresh();

    bool open(CPlugIn* hostPlugIn, GuiMessage& message) override;
    void onTimer() override;
    void updateGUIControl(int32_t index, double normalized, Kit::CControl* source) override;
    void valueChanged(Kit::CControl* control) override;

    void onMouseEntered(Kit::CView* view, Kit::CFrame* frame) override;
    void onMouseExited(Kit::CView* view, Kit::CFrame* frame) override;

    void applyOption(int32_t tag, float value) override;
    // The per-user preferences file: read on every open and rebuild, written when the
    // options dialog opens or closes.
    void loadPreferences();
    void savePreferences();
    float getDefaultScale() const { return defaultScale; }
    void showControlValue(int32_t tag);

    float getScale() const { return scale; }
    // Physical pixels per nominal pixel of the window: the zoom times the content scale.
    float pixelScale() const { return scale * contentScale; }
    DelayHelper& getHelper() { return helper; }
    ControlMap& getControlMap() { return controlMap; }
    const DelayEditorViews& getViews() const { return views; }
    const std::string& getPresetName() const { return display.presetName(); }
    const std::map<int32_t, double>& getSnapshotA() const { return snapshotA; }
    const std::map<int32_t, double>& getSnapshotB() const { return snapshotB; }
    // True while a zoom or a colour scheme waits for the next tick to rebuild the window.
    bool isRebuildPending() const { return resizePending; }
    // Loads a preset of the preset browser's current folder (the browser's click).
    void loadPreset(const std::string& name) { presetFlow.loadPreset(name); }

private:
    bool dispatchCommand(int32_t tag);
    void rebuildEditor(int32_t width, int32_t height);
    bool followContentScale();
    void showPlugInValues();
    void followMainPanel(int32_t tag, double normalized);
    void followDelaySection(int32_t tag);
    bool boundValueOn(int32_t tag) const;
    void markPresetModified();

    bool isDialogVisible(const Kit::CView* dialog) const;
    void toggleDialog(Kit::CViewContainer* dialog);
    void openDialog(Kit::CViewContainer* dialog);
    void closeOpenDialog();
    void popUpZoomMenu();
    void zoomTo(int32_t menuEntry);
    void toggleAB();
    void storeSnapshot(std::map<int32_t, double>& snapshot);
    void recallSnapshot(const std::map<int32_t, double>& snapshot);
    void applyColourScheme(int32_t scheme);

    void renderLfoPicture();
    void animateLfo();
    void showTouchedKnobs();
    void takeAudioThreadEvents();
    void attachHostRunLoop();
    void detachHostRunLoop();

    StereoDelayPlugIn& delay;
    // Shared skin registry (filled once) while this editor exists; colours are this editor's own.
    SkinProvider::Lease skinLease;
    DelayHelper helper;
    float scale = 0.6f;
    float defaultScale = 0.6f;
    float contentScale = 1.0f;
    std::string prefsPath;
    std::string presetsFolder;
    ControlMap controlMap;
    DelayEditorViews views;
    ValueDisplay display;
    DelayPresetFlow presetFlow{*this, delay, display};
    std::map<int32_t, double> snapshotA;
    std::map<int32_t, double> snapshotB;
    Kit::CViewContainer* openDialogView = nullptr;
    IEditorHostView* hostView = nullptr;
    // The loop the editor's timers and descriptors run in: the binding's own, or an adapter of
    // the host's loop owned here.
    Kit::IRunLoop* installedRunLoop = nullptr;
    std::unique_ptr<Kit::IRunLoop> hostRunLoop;
    bool resizePending = false;
    bool greyBorder = false;
};
