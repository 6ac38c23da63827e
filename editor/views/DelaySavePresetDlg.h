// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/CViewContainer.h"
#include "editor/views/ZDGUILook.h"

#include <string>

namespace Kit
{
class CBitmap;
class IControlListener;
} // namespace Kit
class ZDGUITextEdit;
class ZDGUITextFieldEdit;

// The save-preset dialog: name, author and description entries and the save and cancel
// buttons, which report to the listener. It only holds the texts.
class DelaySavePresetDlg : public Kit::CViewContainer
{
public:
    DelaySavePresetDlg(const Kit::CRect& size, Kit::CBitmap* background,
                       Kit::IControlListener* listener, const ZDGUILook& look);
    ~DelaySavePresetDlg() override;

    void setFields(const std::string& name, const std::string& author,
                   const std::string& description);
    std::string name() const;
    std::string author() const;
    std::string description() const;

private:
    void addCaption(const char* text, double top);
    template <typename Entry> Entry* addEntry(Entry* entry, const char* text);
    void addButton(double left, const char* skinName, int32_t tag, Kit::IControlListener* listener);

    ZDGUILook look;
    ZDGUITextEdit* nameField = nullptr;
    ZDGUITextEdit* authorField = nullptr;
    ZDGUITextFieldEdit* descriptionField = nullptr;
};
