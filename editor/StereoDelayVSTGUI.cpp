// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/StereoDelayVSTGUI.h"

#include "core/ControlCatalogue.h"
#include "core/DelayControlIds.h"
#include "core/IEditorHostView.h"
#include "core/PlugInBundle.h"
#include "core/StereoDelayPlugIn.h"
#include "core/UserFolders.h"
#include "editor/HostRunLoopAdapter.h"
#include "editor/display/TextEntryParser.h"
#include "editor/kit/CFrame.h"
#include "editor/kit/CMovieButton.h"
#include "editor/kit/COptionMenu.h"
#include "editor/kit/CTextEdit.h"
#include "editor/kit/CTextLabel.h"
#include "editor/kit/RunLoopRegistry.h"
#include "editor/skin/ColourSchemes.h"
#include "editor/views/DelayMainPanel.h"
#include "editor/views/DelayOptionsDialog.h"
#include "editor/views/DelayPresetsDialog.h"
#include "editor/views/DelaySavePresetDlg.h"
#include "editor/views/IZarnikGUIControl.h"
#include "editor/views/ZDGUIKnob.h"
#include "editor/views/ZDGUIOnOffButton.h"
#include "editor/views/ZDGUIScoreboardDisplay.h"
#include "editor/views/ZDGUIWaveFormView.h"
#include "userfiles/EditorZoom.h"
#include "userfiles/FactoryBank.h"
#include "userfiles/PreferencesFile.h"

#include <cmath>

namespace
{
// Maps the brightness option to the overlay's alpha: option value 10 gives 10 × 0.02 = 0.2.
constexpr float kBrightnessAlphaStep = 0.02f;

StereoDelayVSTGUI::WindowOpener& windowOpener()
{
    // A single opener is shared by every editor object and created on first use. By default it
    // opens the frame in the parent window.
    static StereoDelayVSTGUI::WindowOpener opener = [](Kit::CFrame& frame, void* parent)
    { return frame.open(parent); };
    return opener;
}

// An on/off control is on at its second item, the one the plug-in stores for the value.
bool isOn(int32_t tag, double normalized)
{
    const auto id = static_cast<uint32_t>(tag);
    // The normalized value is turned into a catalogue item index, and only item 1 counts as on.
    return ControlCatalogue::itemAt(id, static_cast<float>(normalized)) == 1u;
}

int32_t editorPixels(float scale, double nominal)
{
    // The scales are floats: 0.9f * 1710 falls a hair short of 1539.
    return static_cast<int32_t>(std::floor(scale * nominal + 1e-3));
}
} // namespace

void StereoDelayVSTGUI::setWindowOpener(WindowOpener opener)
{
    // The replacement applies to every editor object, including ones that already exist.
    windowOpener() = std::move(opener);
}

StereoDelayVSTGUI::StereoDelayVSTGUI(StereoDelayPlugIn& plugIn)
    : delay(plugIn), skinLease(SkinProvider::acquire())
{
}

StereoDelayVSTGUI::~StereoDelayVSTGUI()
{
    // The same teardown as a host close: mouse observer, views, control map, display and run loop.
    close();
}

// --- Messages of the host binding -------------------------------------------------------------

void StereoDelayVSTGUI::answerSize(GuiMessage& msg)
{
    // Scale priority: the plug-in's stored scale, then the current scale while the window is open,
    // then the default. The result is multiplied by the content scale. For example, a stored scale
    // of 1.25 with a content scale of 2.0 gives 2.5 × 1710 = 4275 by 2.5 × 840 = 2100.
    const float openScale = delay.editorScale > 0.0 ? static_cast<float>(delay.editorScale)
                                                    : (isOpen() ? scale : defaultScale);
    msg.left = 0;
    msg.top = 0;
    msg.right = editorPixels(openScale * contentScale, DelayFrameLayout::kNominalWidth);
    msg.bottom = editorPixels(openScale * contentScale, DelayFrameLayout::kNominalHeight);
}

bool StereoDelayVSTGUI::open(GuiMessage& msg)
{
    return open(&delay, msg);
}

bool StereoDelayVSTGUI::open(CPlugIn* hostPlugIn, GuiMessage& message)
{
    // A second open while the window is already open fails and changes nothing.
    if (isOpen() || !CVSTGUIController::open(hostPlugIn, message))
        return false;
    hostView = static_cast<IEditorHostView*>(message.editorView);
    // A system-wide installation cannot reach the user's home; the editor brings the factory
    // presets there, before the preset browser lists them.
    presetsFolder = UserFolders::presetsFolderPath();
    FactoryBank::installInto(PlugInBundle::factoryPresetsFolder(), presetsFolder);
    prefsPath = UserFolders::prefsFilePath();
    // At this point no view exists, so only the default size is taken; loadPreferences stops
    // before the options dialog part.
    loadPreferences();
    // A scale stored in the plug-in by the zoom menu wins over the default size from the
    // preferences.
    if (delay.editorScale > 0.0)
        defaultScale = static_cast<float>(delay.editorScale);
    scale = defaultScale;
    // The content scale is taken before the pixel size is computed, so the window opens at its
    // final size.
    followContentScale();
    const int32_t width = editorPixels(pixelScale(), DelayFrameLayout::kNominalWidth);
    const int32_t height = editorPixels(pixelScale(), DelayFrameLayout::kNominalHeight);
    message.editorWidth = width;
    message.editorHeight = height;

    // The run loop is installed before the frame is created; on a failed open, close() removes it
    // again.
    attachHostRunLoop();
    frame = new Kit::CFrame(Kit::CRect(0, 0, width, height), this);
    if (!windowOpener()(*frame, message.parentWindow))
    {
        close();
        return false;
    }
    frame->setBackgroundColor({0, 0, 0, 255});
    frame->registerMouseObserver(this);
    // The views are added only after the window has opened.
    rebuildEditor(width, height);
    // Cleared so that the first timer tick does not rebuild the window that was just built.
    resizePending = false;
    return true;
}

void StereoDelayVSTGUI::close()
{
    // The mouse observer is removed while the frame still exists. Every pointer into the views is
    // then reset, and the run loop is detached last.
    if (frame)
        frame->unregisterMouseObserver(this);
    CVSTGUIController::close();
    views = DelayEditorViews();
    controlMap.clear();
    display.attach(nullptr);
    openDialogView = nullptr;
    detachHostRunLoop();
}

void StereoDelayVSTGUI::refresh()
{
    if (!frame)
        return;
    renderLfoPicture();
    frame->invalid();
}

void StereoDelayVSTGUI::parameterChanged(int32_t index, double normalized)
{
    // A null source means every bound view takes the value; the shown value is then left to fade.
    updateGUIControl(index, normalized, nullptr);
    display.letShownValueFade();
}

void StereoDelayVSTGUI::setPresetName(const std::string& name)
{
    display.setPresetName(name);
}

void StereoDelayVSTGUI::attachHostRunLoop()
{
    // Preference order: a run loop the host view gives directly, then one adapted from the host's
    // own loop (owned in hostRunLoop). With neither, nothing is installed.
    installedRunLoop = hostView ? hostView->editorRunLoop() : nullptr;
    if (!installedRunLoop)
    {
        hostRunLoop = HostRunLoopAdapter::forHost(hostView ? hostView->hostRunLoop() : nullptr);
        installedRunLoop = hostRunLoop.get();
    }
    if (installedRunLoop)
        Kit::RunLoopRegistry::install(installedRunLoop);
}

void StereoDelayVSTGUI::detachHostRunLoop()
{
    if (!installedRunLoop)
        return;
    // The loop is uninstalled before the owned adapter is destroyed, so the registry never holds a
    // freed loop.
    Kit::RunLoopRegistry::uninstall(installedRunLoop);
    installedRunLoop = nullptr;
    hostRunLoop.reset();
}

// --- Building ---------------------------------------------------------------------------------

void StereoDelayVSTGUI::rebuildEditor(int32_t width, int32_t height)
{
    // Rebuilds the whole view tree at the current scale, scheme and border. It runs on open and on
    // a timer tick after a zoom, a content-scale change or a scheme change.
    if (!frame)
        return;
    endOpenGestures();
    // This is read before removeAll, which discards the old options dialog.
    const bool optionsWereOpen = isDialogVisible(views.optionsDialog);
    frame->removeAll();
    if (hostView)
        hostView->resizeHostView(width, height);
    frame->invalid();
    frame->setSize(width, height);
    frame->invalid();
    // build() binds the new controls afresh, and an old entry would point at a removed view.
    controlMap.clear();
    openDialogView = nullptr;

    const ZDGUILook look(scale, helper, helper, contentScale);
    DelayFrameLayout layout(look, this, greyBorder);
    // The lambda captures this, so the layout's callback is valid only while this editor lives.
    layout.setPresetSource(presetsFolder, [this](const std::string& name) { loadPreset(name); });
    views = layout.build(*frame, controlMap);
    display.attach(views.display);
    if (views.display)
        views.display->setTextColor(look.accentColor());

    // The new controls start at the plug-in's values before the preferences are read again.
    showPlugInValues();
    renderLfoPicture();
    // This second read finds the options dialog and applies scheme, animation, brightness and
    // tooltips to the new views.
    loadPreferences();
    // A colour scheme or size chosen in the options dialog keeps the dialog open.
    if (optionsWereOpen && views.optionsDialog)
        openDialog(views.optionsDialog);
    display.holdAndShowPreset();
    frame->invalid();
}

// A new or rebuilt window shows the plug-in's values and the layout they call for. Nothing goes
// back to the host: the values are the plug-in's own, and a host records every value it is sent
// as an edit (automation, an unsaved project).
void StereoDelayVSTGUI::showPlugInValues()
{
    for (const auto& [tag, control] : controlMap)
    {
        const int32_t index = indexOfControlId(tag);
        if (index >= 0)
            updateGUIControl(
                index, normalizeControlValue(index, delay.getControlValue(index), true), nullptr);
    }
}

void StereoDelayVSTGUI::renderLfoPicture()
{
    ZDGUIWaveFormView* wave = views.mainPanel ? views.mainPanel->getWaveFormView() : nullptr;
    if (!wave || !frame)
        return;
    // The engine writes straight into the wave view's sample buffer, and the image is then rebuilt
    // from those samples.
    delay.engine.fillLfoPicture(wave->samples().data(), wave->sampleCount());
    wave->rebuildWaveImage();
}

// --- Values -----------------------------------------------------------------------------------

void StereoDelayVSTGUI::updateGUIControl(int32_t index, double normalized, Kit::CControl* source)
{
    // The source is the control the change came from; it already shows the value and is skipped. A
    // null source updates the bound view too.
    const int32_t tag = controlIdOfIndex(index);
    if (tag < 0 || !frame)
        return;
    const auto bound = controlMap.find(tag);
    if (bound != controlMap.end() && bound->second != source)
    {
        bound->second->setValueNormalized(static_cast<float>(normalized));
        bound->second->invalid();
    }
    showControlValue(tag);
    followMainPanel(tag, normalized);
    // After the view itself, the value display, the panel layout and the delay section follow the
    // new value.
    followDelaySection(tag);
}

void StereoDelayVSTGUI::followMainPanel(int32_t tag, double normalized)
{
    DelayMainPanel* panel = views.mainPanel;
    if (!panel)
        return;
    const auto value = static_cast<float>(normalized);
    // Selector tags pass the normalized value on; switch tags pass on/off as decided by isOn.
    switch (tag)
    {
    case kOutputModeId:
        panel->updateOutputMode(value);
        break;
    case kModEffectId:
        panel->updateModEffect(value);
        break;
    case kLfoSyncId:
        panel->updateLfoSync(isOn(tag, normalized));
        break;
    case kModPowerId:
        panel->updateModPower(isOn(tag, normalized));
        break;
    case kLinkFeedbackId:
        panel->updateFeedbackLink(isOn(tag, normalized));
        break;
    default:
        break;
    }
}

void StereoDelayVSTGUI::followDelaySection(int32_t tag)
{
    // The three switches are read from the bound views. For example, turning sync-right on shows
    // the right synced delay; turning link on while left is synced shows the left synced delay;
    // turning link off shows nothing.
    if (tag != kSyncLeftId && tag != kSyncRightId && tag != kLinkDelayId)
        return;
    const bool linked = boundValueOn(kLinkDelayId);
    const bool leftSynced = boundValueOn(kSyncLeftId);
    const bool rightSynced = boundValueOn(kSyncRightId);
    if (views.mainPanel)
        views.mainPanel->updateDelaySection(linked, leftSynced, rightSynced);
    if (tag == kSyncRightId)
        showControlValue(rightSynced ? kDelayRightSyncedId : kDelayRightId);
    else if (tag == kSyncLeftId || linked)
        showControlValue(leftSynced ? kDelayLeftSyncedId : kDelayLeftId);
}

bool StereoDelayVSTGUI::boundValueOn(int32_t tag) const
{
    const auto bound = controlMap.find(tag);
    // An unbound tag counts as off.
    return bound != controlMap.end() && isOn(tag, bound->second->getValueNormalized());
}

void StereoDelayVSTGUI::showControlValue(int32_t tag)
{
    const auto bound = controlMap.find(tag);
    display.showControlValue(bound != controlMap.end() ? bound->second : nullptr,
                             delay.findControlById(tag));
}

void StereoDelayVSTGUI::valueChanged(Kit::CControl* control)
{
    if (!plugIn || !control)
        return;
    const int32_t tag = control->getTag();
    // Command tags are handled first and never mark the preset as modified.
    if (dispatchCommand(tag))
        return;
    // The mark comes before the record lookup, so even a tag without a record adds the asterisk.
    markPresetModified();
    const int32_t index = indexOfControlId(tag);
    ControlRecord* record = recordAt(index);
    if (!record)
        return;
    auto* entry = dynamic_cast<Kit::CTextEdit*>(control);
    // A text entry's typed text is parsed through the control's record; any other control gives
    // its own normalized value.
    const float normalized =
        entry ? TextEntryParser::parseTextEntry(entry, record) : control->getValueNormalized();
    applyControlChange(index, forwardNormalizedValue(index, normalized, control), control);
}

void StereoDelayVSTGUI::markPresetModified()
{
    std::string name = display.presetName();
    // The asterisk is added only once: "Warm" becomes "Warm*", and further edits leave it as it
    // is.
    if (name.find('*') != std::string::npos)
        return;
    name += '*';
    display.setPresetNameQuietly(name);
    delay.currentPresetName = name;
}

// --- Commands ---------------------------------------------------------------------------------

bool StereoDelayVSTGUI::dispatchCommand(int32_t tag)
{
    switch (tag)
    {
    case kTagPresets:
        // The folders are rescanned only when the browser is about to open, so preset files added
        // meanwhile are listed.
        if (views.presetsDialog && !isDialogVisible(views.presetsDialog))
            views.presetsDialog->rescanFolders();
        toggleDialog(views.presetsDialog);
        return true;
    case kTagOptions:
        // The dialog's current options are written whether the dialog is about to open or close.
        savePreferences();
        toggleDialog(views.optionsDialog);
        return true;
    case kTagSave:
        toggleDialog(views.saveDialog);
        return true;
    case kTagSaveCancel:
    case kTagPresetsClose:
        closeOpenDialog();
        return true;
    case kTagAB:
        toggleAB();
        return true;
    case kTagZoomMenu:
        if (views.zoomMenu)
            zoomTo(views.zoomMenu->getCurrentIndex());
        return true;
    case kTagResize:
        popUpZoomMenu();
        return true;
    case kTagSaveConfirm:
        // The save dialog closes only when the file was written; a question or a message leaves it
        // open.
        if (presetFlow.requestSave())
            closeOpenDialog();
        return true;
    case kTagOverwriteConfirm:
        // While the save dialog still stands behind the question, true keeps the greyout until
        // closeOpenDialog clears it.
        if (presetFlow.confirmOverwrite(isDialogVisible(openDialogView)))
            closeOpenDialog();
        return true;
    case kTagMessageDismiss:
        presetFlow.dismissMessage(isDialogVisible(openDialogView));
        return true;
    case kTagAbout:
        presetFlow.showAbout();
        return true;
    default:
        return false;
    }
}

bool StereoDelayVSTGUI::isDialogVisible(const Kit::CView* dialog) const
{
    // A dialog counts as open only when it is visible and not fully transparent.
    return dialog && dialog->isVisible() && dialog->getAlphaValue() > 0.0f;
}

void StereoDelayVSTGUI::toggleDialog(Kit::CViewContainer* dialog)
{
    if (!dialog)
        return;
    if (isDialogVisible(dialog))
        closeOpenDialog();
    else
        openDialog(dialog);
}

void StereoDelayVSTGUI::openDialog(Kit::CViewContainer* dialog)
{
    // At most one dialog is open: the previous one is hidden before the new one is shown and
    // recorded.
    if (isDialogVisible(openDialogView))
        openDialogView->setVisible(false);
    dialog->setVisible(true);
    openDialogView = dialog;
    if (views.mainPanel)
        views.mainPanel->setGreyoutVisible(true);
}

void StereoDelayVSTGUI::closeOpenDialog()
{
    if (isDialogVisible(openDialogView))
        openDialogView->setVisible(false);
    openDialogView = nullptr;
    if (views.mainPanel)
        views.mainPanel->setGreyoutVisible(false);
}

void StereoDelayVSTGUI::popUpZoomMenu()
{
    if (!views.zoomMenu || !frame)
        return;
    // 200,200 is the popup point whenever getCurrentMouseLocation leaves it unchanged.
    Kit::CPoint where(200, 200);
    frame->getCurrentMouseLocation(where);
    views.zoomMenu->popup(frame, where);
}

// Takes the host view's content scale; true when it changed.
bool StereoDelayVSTGUI::followContentScale()
{
    // Without a host view the content scale is 1. Differences below 1e-4 are ignored, so float
    // noise triggers no rebuild.
    const auto hostScale = static_cast<float>(hostView ? hostView->contentScale() : 1.0);
    if (std::fabs(hostScale - contentScale) < 1e-4f)
        return false;
    contentScale = hostScale;
    return true;
}

void StereoDelayVSTGUI::zoomTo(int32_t menuEntry)
{
    // Entries 0 and 1, the Resize title and the separator, choose no size.
    if (menuEntry < DelayFrameLayout::kFirstZoomEntry)
        return;
    const float chosen = DelayFrameLayout::scaleOfZoomEntry(menuEntry);
    if (std::fabs(chosen - scale) < 1e-4f)
        return;
    scale = chosen;
    // The scale is stored in the plug-in, so answerSize and later opens use it; the rebuild waits
    // for the next timer tick.
    delay.editorScale = chosen;
    resizePending = true;
}

void StereoDelayVSTGUI::toggleAB()
{
    if (!views.abButton)
        return;
    // The button's value is the side being switched to, with 1 meaning B. Going to B stores the
    // current values as A; on the first visit B copies A, and later visits recall B. Going back
    // stores B and recalls A.
    if (views.abButton->getValue() >= 1.0f)
    {
        const bool firstVisitToB = snapshotB.empty();
        storeSnapshot(snapshotA);
        if (firstVisitToB)
            snapshotB = snapshotA;
        else
            recallSnapshot(snapshotB);
    }
    else
    {
        storeSnapshot(snapshotB);
        recallSnapshot(snapshotA);
    }
    if (frame)
    {
        renderLfoPicture();
        frame->invalid();
    }
}

void StereoDelayVSTGUI::storeSnapshot(std::map<int32_t, double>& snapshot)
{
    // Values come from the plug-in, only for bound ids; existing entries are overwritten and
    // others are kept.
    for (const auto& [tag, control] : controlMap)
    {
        const int32_t index = indexOfControlId(tag);
        if (index >= 0)
            snapshot[tag] = normalizeControlValue(index, delay.getControlValue(index), true);
    }
}

void StereoDelayVSTGUI::recallSnapshot(const std::map<int32_t, double>& snapshot)
{
    for (const auto& [tag, normalized] : snapshot)
    {
        const int32_t index = indexOfControlId(tag);
        if (index < 0)
            continue;
        // No source control is passed, because the value comes from the snapshot rather than from
        // a view.
        const float plain = forwardNormalizedValue(index, static_cast<float>(normalized), nullptr);
        applyControlChange(index, plain, nullptr);
    }
}

// --- Options ----------------------------------------------------------------------------------

void StereoDelayVSTGUI::applyOption(int32_t tag, float value)
{
    // Option tags from 0 up to kSelectableSchemeCount − 1 are colour swatches; every other tag is
    // handled by the switch below.
    if (tag >= 0 && tag < kSelectableSchemeCount)
    {
        // The new scheme rebuilds the window, and every rebuild reads the preferences: the
        // choice is stored first so that the rebuild keeps it.
        if (views.optionsDialog)
            views.optionsDialog->setOptions({{DelayOptionsDialog::kSwatchKey, tag}});
        savePreferences();
        applyColourScheme(tag);
        return;
    }
    switch (tag)
    {
    case kTagOptionsClose:
        if (views.optionsDialog)
        {
            savePreferences();
            views.optionsDialog->setVisible(false);
            if (views.mainPanel)
                views.mainPanel->setGreyoutVisible(false);
        }
        break;
    case kTagBrightness:
        if (views.brightnessOverlay)
        {
            // The option value times 0.02 becomes the overlay's alpha; for example, 10 gives 0.2.
            views.brightnessOverlay->setAlphaValue(value * kBrightnessAlphaStep);
            views.brightnessOverlay->invalid();
        }
        break;
    case kTagDefaultSize:
        // Only the size of later opens changes; the open window keeps its scale.
        defaultScale = static_cast<float>(EditorZoom::scaleOfSize(static_cast<int>(value)));
        break;
    case kTagShowToolTips:
        if (views.tooltipLine)
            views.tooltipLine->setVisible(value == 0.0f);
        break;
    case kTagShowLfoAnimation:
        if (views.mainPanel)
            views.mainPanel->setWaveformVisible(value == 0.0f);
        break;
    default:
        break;
    }
}

void StereoDelayVSTGUI::applyColourScheme(int32_t swatch)
{
    // Swatches from kColourSchemeCount upward repeat the schemes with the grey border: swatch
    // kColourSchemeCount + 2 is scheme 2, grey.
    const int32_t scheme = swatch % kColourSchemeCount;
    const bool grey = swatch >= kColourSchemeCount;
    // The preferences are read again after every rebuild: an unchanged scheme must not ask
    // for yet another one.
    if (scheme == helper.getColorScheme() && grey == greyBorder)
        return;
    helper.setColorScheme(scheme);
    greyBorder = grey;
    // Every picture of the window is drawn in the scheme's colours: the next tick builds the
    // window again in them, as a zoom does.
    resizePending = true;
}

// --- Preferences ------------------------------------------------------------------------------

namespace
{
// Keys 0 to 3 and kSwatchKey are the options dialog's keys. preferencesOf reads all five back with
// at(), which throws std::out_of_range if one is absent.
std::map<int32_t, int32_t> optionsOf(const EditorPreferences& preferences)
{
    return {{0, preferences.defaultSize},
            {1, preferences.tooltips},
            {2, preferences.lfoAnimation},
            {3, preferences.brightness},
            {DelayOptionsDialog::kSwatchKey, preferences.colorScheme}};
}

EditorPreferences preferencesOf(const std::map<int32_t, int32_t>& options)
{
    EditorPreferences preferences;
    preferences.defaultSize = options.at(0);
    preferences.tooltips = options.at(1);
    preferences.lfoAnimation = options.at(2);
    preferences.brightness = options.at(3);
    preferences.colorScheme = options.at(DelayOptionsDialog::kSwatchKey);
    return preferences;
}
} // namespace

void StereoDelayVSTGUI::loadPreferences()
{
    // The path is set only on open, so before that there is nothing to read.
    if (prefsPath.empty())
        return;
    const PreferencesReadResult read = PreferencesFile::readFile(prefsPath);
    if (read.status == PreferencesReadStatus::cannotOpen)
        return;
    // An incomplete file is not applied; it is rewritten from the options dialog if one exists.
    if (read.status == PreferencesReadStatus::incomplete)
    {
        savePreferences();
        return;
    }
    const EditorPreferences& preferences = read.preferences;
    // The default size applies even before the views exist; everything after this needs the
    // options dialog.
    defaultScale = static_cast<float>(preferences.defaultScale());
    if (!views.optionsDialog)
        return;
    // An invalid scheme leaves the current scheme alone and removes the swatch from the options,
    // so the dialog's swatch stays as it is.
    if (read.colorSchemeValid)
        applyColourScheme(preferences.colorScheme);
    applyOption(kTagShowLfoAnimation, static_cast<float>(preferences.lfoAnimation));
    applyOption(kTagBrightness, static_cast<float>(preferences.brightness));
    applyOption(kTagShowToolTips, static_cast<float>(preferences.tooltips));
    std::map<int32_t, int32_t> options = optionsOf(preferences);
    if (!read.colorSchemeValid)
        options.erase(DelayOptionsDialog::kSwatchKey);
    views.optionsDialog->setOptions(options);
}

// Before the views exist there is nothing to write: the load that follows their build rewrites
// a short file from the dialog. A failed write leaves the old file whole; the next change
// tries again.
void StereoDelayVSTGUI::savePreferences()
{
    if (!prefsPath.empty() && views.optionsDialog)
        PreferencesFile::writeFile(prefsPath, preferencesOf(views.optionsDialog->getOptions()));
}

// --- Timer and mouse --------------------------------------------------------------------------

void StereoDelayVSTGUI::onTimer()
{
    // The window is rebuilt first, so the rest of the tick works on current views. Then come
    // audio-thread events, the LFO position, touched knobs and the display.
    if (!plugIn)
        return;
    // followContentScale is evaluated first, so a content-scale change is taken even when a resize
    // is already pending.
    if (followContentScale() || resizePending)
    {
        resizePending = false;
        rebuildEditor(editorPixels(pixelScale(), DelayFrameLayout::kNominalWidth),
                      editorPixels(pixelScale(), DelayFrameLayout::kNominalHeight));
    }
    takeAudioThreadEvents();
    animateLfo();
    showTouchedKnobs();
    display.tick();
    CVSTGUIController::onTimer();
}

void StereoDelayVSTGUI::takeAudioThreadEvents()
{
    double bpm = 0.0;
    // Each take reports whether something new arrived from the audio thread since it was last
    // asked.
    if (delay.takeTempoForEditor(bpm))
        display.showTempo(bpm);
    if (delay.takeLfoWaveChangeForEditor())
        renderLfoPicture();
}

void StereoDelayVSTGUI::animateLfo()
{
    if (views.mainPanel)
        views.mainPanel->setLfoPosition(delay.lfoPhaseForEditor());
}

void StereoDelayVSTGUI::showTouchedKnobs()
{
    for (const auto& [tag, control] : controlMap)
    {
        auto* knob = dynamic_cast<ZDGUIKnob*>(control);
        // A touched knob shows its value once, and the mark is then cleared.
        if (knob && knob->isTouched())
        {
            showControlValue(tag);
            knob->setTouched(false);
        }
    }
}

void StereoDelayVSTGUI::onMouseEntered(Kit::CView* view, Kit::CFrame*)
{
    if (!plugIn || !view)
        return;
    if (auto* described = dynamic_cast<IZarnikGUIControl*>(view); described && views.tooltipLine)
        views.tooltipLine->setText(described->getTooltipText());
    if (auto* movie = dynamic_cast<Kit::CMovieButton*>(view))
    {
        // A movie button shows its hover frame at value 1 while the mouse is over it, and 0 after.
        movie->setValue(1.0f);
        movie->invalid();
    }
    const Kit::CViewContainer* parent = view->getParentView();
    // Controls inside the options dialog, whose parent's parent is the dialog, show no value in
    // the display.
    if (parent && views.optionsDialog && parent->getParentView() == views.optionsDialog)
        return;
    if (auto* control = dynamic_cast<Kit::CControl*>(view))
        showControlValue(control->getTag());
}

void StereoDelayVSTGUI::onMouseExited(Kit::CView* view, Kit::CFrame*)
{
    if (!plugIn || !view)
        return;
    if (dynamic_cast<IZarnikGUIControl*>(view) && views.tooltipLine)
        views.tooltipLine->setText("");
    if (auto* movie = dynamic_cast<Kit::CMovieButton*>(view))
    {
        movie->setValue(0.0f);
        movie->invalid();
    }
    // Leaving any control starts the display's fade-out.
    if (dynamic_cast<Kit::CControl*>(view))
        display.startFadeOut();
}
