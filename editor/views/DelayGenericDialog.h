// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/CViewContainer.h"
#include "editor/views/ZDGUILook.h"

#include <cstdint>
#include <string>

namespace Kit
{
class CBitmap;
class CTextLabel;
class IControlListener;
} // namespace Kit
class ZDGUIMovieButton;
class ZDGUITextField;

// The editor's one message box: a bold title, a wrapped message and one or two image buttons
// whose tags go to the listener. Each use replaces title, message and buttons; replaced
// buttons stay as hidden children. It never hides itself: the listener does.
class DelayGenericDialog : public Kit::CViewContainer
{
public:
    DelayGenericDialog(const Kit::CRect& size, Kit::IControlListener* listener,
                       const ZDGUILook& look, Kit::CBitmap* background);
    ~DelayGenericDialog() override;

    // Hides both current buttons, then adds the new primary one.
    void setPrimaryButton(const char* skinName, int32_t tag);
    // Adds the second button; callers set the primary one first.
    void setSecondaryButton(const char* skinName, int32_t tag);
    void setMessage(const std::string& text, bool verticalCenter, const Kit::CColor& colour);
    void setTitle(const std::string& text, const Kit::CColor& colour);

    const std::string& getTitle() const;
    const std::string& getMessage() const;
    ZDGUIMovieButton* getPrimaryButton() const { return primaryButton; }
    ZDGUIMovieButton* getSecondaryButton() const { return secondaryButton; }

private:
    ZDGUIMovieButton* makeButton(double left, const char* skinName, int32_t tag);

    ZDGUILook look;
    Kit::CTextLabel* titleLabel = nullptr;
    ZDGUITextField* messageField = nullptr;
    ZDGUIMovieButton* primaryButton = nullptr;
    ZDGUIMovieButton* secondaryButton = nullptr;
    Kit::IControlListener* listener;
};
