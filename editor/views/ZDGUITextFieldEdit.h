// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/CTextEdit.h"

// An editable text drawn word-wrapped to the view's width; editing is the kit's.
class ZDGUITextFieldEdit : public Kit::CTextEdit
{
public:
    ZDGUITextFieldEdit(const Kit::CRect& size, bool verticalCenter);
    ~ZDGUITextFieldEdit() override;

protected:
    void drawPlatformText(Kit::CDrawContext* context, const std::string& string) override;

private:
    bool verticalCenter;
};
