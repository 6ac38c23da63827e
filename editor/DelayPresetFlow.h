// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/CColor.h"
#include "editor/views/DialogText.h"

#include <string>

class StereoDelayPlugIn;
class StereoDelayVSTGUI;
class ValueDisplay;
struct PresetData;

// The editor's preset files: loading a preset the browser picked, saving the save dialog's
// texts into the browser's current folder (asking before overwriting), and the messages of
// the generic dialog: what went wrong, and the about message.
class DelayPresetFlow
{
public:
    DelayPresetFlow(StereoDelayVSTGUI& editor, StereoDelayPlugIn& delay, ValueDisplay& display);

    void loadPreset(const std::string& name);
    // The save button: true when the preset was written and the save dialog may close; false
    // when a question or a message is showing instead.
    bool requestSave();
    // OK in the overwrite question: hides it and saves; true when the preset was written.
    bool confirmOverwrite(bool otherDialogOpen);
    // The logos' message: the product and its version.
    void showAbout();
    // Hides the generic dialog; the greyout stays while another dialog is open.
    void dismissMessage(bool otherDialogOpen);

private:
    bool save();
    PresetData currentSettings(std::string author, std::string description) const;
    void showMessage(const std::string& title, const std::string& message, bool verticalCenter,
                     const Kit::CColor& messageColour = DialogText::kTitleColour);
    void askToOverwrite();

    StereoDelayVSTGUI& editor;
    StereoDelayPlugIn& delay;
    ValueDisplay& display;
};
