// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/views/DelaySavePresetDlg.h"

#include "editor/kit/CTextLabel.h"
#include "editor/views/DelayEditorTags.h"
#include "editor/views/DialogText.h"
#include "editor/views/ZDGUIMovieButton.h"
#include "editor/views/ZDGUITextEdit.h"
#include "editor/views/ZDGUITextFieldEdit.h"

namespace
{
// Text colour of the three entry fields.
constexpr Kit::CColor kEntryText{185, 185, 185, 255};
} // namespace

DelaySavePresetDlg::DelaySavePresetDlg(const Kit::CRect& size, Kit::CBitmap* background,
                                       Kit::IControlListener* listener, const ZDGUILook& look)
    : Kit::CViewContainer(size), look(look)
{
    setBackground(background);
    const double s = look.scale();
    addView(DialogText::styled(
        new Kit::CTextLabel({25 * s, 15 * s, 25 * s + size.getWidth() * s, 65 * s}, "Save Preset"),
        look, 38, DialogText::kTitleColour));
    // Captions sit at nominal tops 82, 146 and 211. They are right-aligned to end at 175·s, left
    // of the entries that start at 210·s.
    addCaption("Name", 82);
    addCaption("Author", 146);
    addCaption("Description", 211);
    // The entries start with the texts "name", "author" and "description" until setFields replaces
    // them.
    nameField = addEntry(new ZDGUITextEdit({210 * s, 82 * s, 660 * s, 132 * s}), "name");
    authorField = addEntry(new ZDGUITextEdit({210 * s, 146 * s, 660 * s, 196 * s}), "author");
    descriptionField =
        addEntry(new ZDGUITextFieldEdit({210 * s, 210 * s, 660 * s, 340 * s}, true), "description");
    // Save sits at nominal x 512 and Cancel at 314, both at y 368. Their presses reach the
    // listener as kTagSaveConfirm or kTagSaveCancel.
    addButton(512, "DIALOG_BUTTON_SAVE", kTagSaveConfirm, listener);
    addButton(314, "DIALOG_BUTTON_CANCEL", kTagSaveCancel, listener);
}

DelaySavePresetDlg::~DelaySavePresetDlg() = default;

void DelaySavePresetDlg::addCaption(const char* text, double top)
{
    const double s = look.scale();
    addView(
        DialogText::styled(new Kit::CTextLabel({20 * s, top * s, 175 * s, (top + 50) * s}, text),
                           look, 24, DialogText::kTitleColour, Kit::kRightText));
}

// This is a template, so each field keeps its own type (ZDGUITextEdit or ZDGUITextFieldEdit) after
// being styled at nominal size 20 and added.
template <typename Entry> Entry* DelaySavePresetDlg::addEntry(Entry* entry, const char* text)
{
    DialogText::styled(entry, look, 20, kEntryText);
    entry->setText(text);
    // All three entries get the same tag, -1.
    entry->setTag(-1);
    addView(entry);
    return entry;
}

void DelaySavePresetDlg::addButton(double left, const char* skinName, int32_t tag,
                                   Kit::IControlListener* listener)
{
    const auto frames = look.bitmap(skinName, 2);
    // A skin without the two-frame bitmap gets no button, and the call does nothing else.
    if (!frames)
        return;
    const SkinPixelSize size = look.sizeOf(skinName);
    const Kit::CPoint at = look.scaledPoint(left, 368);
    addView(new ZDGUIMovieButton({at.x, at.y, at.x + size.width, at.y + size.height}, listener, tag,
                                 frames.get()));
}

// Overwrites all three entries, placeholders included.
void DelaySavePresetDlg::setFields(const std::string& name, const std::string& author,
                                   const std::string& description)
{
    nameField->setText(name);
    authorField->setText(author);
    descriptionField->setText(description);
}

// The getters read each field's getEditedText, not getText.
std::string DelaySavePresetDlg::name() const
{
    return nameField->getEditedText();
}

std::string DelaySavePresetDlg::author() const
{
    return authorField->getEditedText();
}

std::string DelaySavePresetDlg::description() const
{
    return descriptionField->getEditedText();
}
