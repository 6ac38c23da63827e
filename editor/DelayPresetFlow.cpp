// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/DelayPresetFlow.h"

#include "core/ProductVersion.h"
#include "core/StereoDelayPlugIn.h"
#include "editor/StereoDelayVSTGUI.h"
#include "editor/display/ValueDisplay.h"
#include "editor/kit/CControl.h"
#include "editor/views/DelayEditorTags.h"
#include "editor/views/DelayGenericDialog.h"
#include "editor/views/DelayMainPanel.h"
#include "editor/views/DelayPresetsDialog.h"
#include "editor/views/DelaySavePresetDlg.h"
#include "editor/views/DialogText.h"
#include "userfiles/PresetName.h"
#include "userfiles/PresetReader.h"

namespace
{
// The label key of the primary button, used by both plain messages and the overwrite question;
// only the tag that the button sends differs between them.
constexpr const char* kOkButton = "DIALOG_BUTTON_OK";
} // namespace

// Only references are kept, so the editor, the plug-in and the display must outlive the flow.
DelayPresetFlow::DelayPresetFlow(StereoDelayVSTGUI& editor, StereoDelayPlugIn& delay,
                                 ValueDisplay& display)
    : editor(editor), delay(delay), display(display)
{
}

void DelayPresetFlow::loadPreset(const std::string& name)
{
    // Without the presets dialog there is no library or folder to find the name in, so nothing
    // loads.
    const DelayEditorViews& views = editor.getViews();
    if (!views.presetsDialog)
        return;
    const std::string path =
        views.presetsDialog->library().presetPath(views.presetsDialog->currentFolder(), name);
    // An empty path is reported as cannotOpen without reading anything, so it gets the same
    // message as a file that will not open.
    const PresetReadResult read = path.empty() ? PresetReadResult{PresetReadStatus::cannotOpen, {}}
                                               : PresetReader::readFile(path);
    // A failed read changes no parameter and no name; the message gives the reader's text for the
    // status.
    if (read.status != PresetReadStatus::ok)
    {
        showMessage("Invalid Preset", PresetReader::messageFor(read.status), true);
        return;
    }
    // The display and the plug-in take the same name, so both show the loaded preset.
    display.setPresetNameQuietly(name);
    delay.currentPresetName = name;
    // The burst of parameter updates that follows shows no values.
    display.holdAndShowPreset();
    ControlMap& controls = editor.getControlMap();
    for (const PresetParameter& parameter : read.preset.parameters)
    {
        // Ids that have no index in the editor are skipped, so the rest of the preset still loads.
        const auto id = static_cast<int32_t>(parameter.controlId);
        const int32_t index = editor.indexOfControlId(id);
        if (index < 0)
            continue;
        // The source is the view bound to the id, or null when no view is bound.
        const auto bound = controls.find(id);
        Kit::CControl* control = bound != controls.end() ? bound->second : nullptr;
        editor.applyControlChange(
            index, editor.forwardNormalizedValue(index, parameter.normalized, control), control);
    }
    // The LFO picture is redrawn and the frame invalidated once, after every value is in.
    editor.refresh();
    views.presetsDialog->showPresetInfo(read.preset.author, read.preset.description);
    // The save dialog is filled with the loaded name, author and description, so a later save
    // writes them back unless they are edited.
    if (views.saveDialog)
        views.saveDialog->setFields(name, read.preset.author, read.preset.description);
    display.holdAndShowPreset();
}

// Checks in order: both dialogs exist, the name passes PresetName, and the name is free in the
// current folder. Each refusal returns false, so the save dialog stays open.
bool DelayPresetFlow::requestSave()
{
    const DelayEditorViews& views = editor.getViews();
    if (!views.saveDialog || !views.presetsDialog)
        return false;
    const std::string name = views.saveDialog->name();
    // An empty problem text means the name is acceptable; any other text is shown as the reason.
    if (const std::string problem = PresetName::problemWith(name); !problem.empty())
    {
        showMessage("Invalid Preset Name", problem, true);
        return false;
    }
    if (views.presetsDialog->library().presetExists(views.presetsDialog->currentFolder(), name))
    {
        // The question's OK sends kTagOverwriteConfirm, which leads to confirmOverwrite and then
        // save() without these checks.
        askToOverwrite();
        return false;
    }
    return save();
}

bool DelayPresetFlow::confirmOverwrite(bool otherDialogOpen)
{
    // otherDialogOpen keeps the greyout while the save dialog still stands behind the question.
    dismissMessage(otherDialogOpen);
    return save();
}

// Writes the plug-in's current values into the browser's current folder, with the save dialog's
// name, author and description. Only a successful write stores the name in the plug-in and shows
// it.
bool DelayPresetFlow::save()
{
    const DelayEditorViews& views = editor.getViews();
    if (!views.saveDialog || !views.presetsDialog)
        return false;
    const std::string name = views.saveDialog->name();
    const PresetSaveStatus status = views.presetsDialog->library().save(
        views.presetsDialog->currentFolder(), name,
        currentSettings(views.saveDialog->author(), views.saveDialog->description()));
    if (status != PresetSaveStatus::saved)
    {
        showMessage("Cannot Save",
                    "Unable to save this preset file. Please check folder permissions.", true);
        return false;
    }
    delay.currentPresetName = name;
    display.setPresetName(name);
    return true;
}

// Values come from the plug-in, not from the views, but only for ids bound in the control map that
// have a record. Each entry holds the record's name, the id, and the value normalized through the
// editor.
PresetData DelayPresetFlow::currentSettings(std::string author, std::string description) const
{
    PresetData preset{std::move(author), std::move(description), {}};
    for (const auto& [tag, control] : editor.getControlMap())
    {
        const int32_t index = editor.indexOfControlId(tag);
        const ControlRecord* record = editor.recordAt(index);
        if (!record)
            continue;
        preset.parameters.push_back(
            {record->name, static_cast<uint32_t>(tag),
             editor.normalizeControlValue(index, delay.getControlValue(index), true)});
    }
    return preset;
}

void DelayPresetFlow::askToOverwrite()
{
    // Makes the generic dialog a two-button question: OK sends kTagOverwriteConfirm and Cancel
    // sends kTagMessageDismiss. The main panel greys out behind it.
    DelayGenericDialog* dialog = editor.getViews().genericDialog;
    if (!dialog)
        return;
    dialog->setPrimaryButton(kOkButton, kTagOverwriteConfirm);
    dialog->setSecondaryButton("DIALOG_BUTTON_CANCEL", kTagMessageDismiss);
    dialog->setMessage("This preset name already exists. \nAre you sure you want to overwrite it?",
                       false, DialogText::kTitleColour);
    dialog->setTitle("Overwrite Preset?", DialogText::kTitleColour);
    dialog->setVisible(true);
    if (DelayMainPanel* panel = editor.getViews().mainPanel)
        panel->setGreyoutVisible(true);
}

void DelayPresetFlow::showAbout()
{
    // The about text is drawn in light grey and is not centred vertically, unlike the error
    // messages.
    constexpr Kit::CColor kAboutText{180, 180, 180, 255};
    showMessage("Murmex Delay", std::string("Murmex Delay version ") + ProductVersion::kText, false,
                kAboutText);
}

void DelayPresetFlow::showMessage(const std::string& title, const std::string& message,
                                  bool verticalCenter, const Kit::CColor& messageColour)
{
    // The single OK button always sends kTagMessageDismiss; the greyout stays until
    // dismissMessage.
    DelayGenericDialog* dialog = editor.getViews().genericDialog;
    if (!dialog)
        return;
    dialog->setPrimaryButton(kOkButton, kTagMessageDismiss);
    dialog->setMessage(message, verticalCenter, messageColour);
    dialog->setTitle(title, DialogText::kTitleColour);
    dialog->setVisible(true);
    if (DelayMainPanel* panel = editor.getViews().mainPanel)
        panel->setGreyoutVisible(true);
}

void DelayPresetFlow::dismissMessage(bool otherDialogOpen)
{
    const DelayEditorViews& views = editor.getViews();
    if (views.genericDialog)
        views.genericDialog->setVisible(false);
    if (views.mainPanel)
        views.mainPanel->setGreyoutVisible(otherDialogOpen);
}
