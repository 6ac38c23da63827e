// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/views/DelayGenericDialog.h"

#include "editor/kit/CFontDesc.h"
#include "editor/kit/CTextLabel.h"
#include "editor/views/DialogText.h"
#include "editor/views/ZDGUIMovieButton.h"
#include "editor/views/ZDGUITextField.h"

DelayGenericDialog::DelayGenericDialog(const Kit::CRect& size, Kit::IControlListener* listener,
                                       const ZDGUILook& look, Kit::CBitmap* background)
    : Kit::CViewContainer(size), look(look), listener(listener)
{
    setBackground(background);
    const double width = size.getWidth();
    const Kit::CPoint titleTopLeft = look.scaledPoint(25, 15);
    // The title and message rectangles are nominal values scaled by the look. The title is bold at
    // 38 and the message is 20, both in the title colour.
    titleLabel =
        DialogText::styled(new Kit::CTextLabel({titleTopLeft.x, titleTopLeft.y,
                                                width + look.scaled(25), look.scaled(65)}),
                           look, 38, DialogText::kTitleColour, Kit::kLeftText, Kit::kBoldFace);
    addView(titleLabel);
    messageField =
        DialogText::styled(new ZDGUITextField({look.scaled(40), look.scaled(100),
                                               width - look.scaled(40), look.scaled(330)}),
                           look, 20, DialogText::kTitleColour);
    messageField->setText("");
    addView(messageField);
}

DelayGenericDialog::~DelayGenericDialog() = default;

ZDGUIMovieButton* DelayGenericDialog::makeButton(double left, const char* skinName, int32_t tag)
{
    // Every dialog button is sized like DIALOG_BUTTON_OK whatever its skin. Its image is fetched
    // at twice that height for its two stacked frames.
    const SkinPixelSize size = look.sizeOf("DIALOG_BUTTON_OK");
    const auto frames = look.bitmapAt(skinName, size.width, size.height * 2);
    // Without its image no button is created or added, and the caller keeps the pointer it already
    // had.
    if (!frames)
        return nullptr;
    // All buttons share the nominal row at y 368; only the left edge differs.
    const Kit::CPoint topLeft = look.scaledPoint(left, 368);
    auto* button = new ZDGUIMovieButton(
        {topLeft.x, topLeft.y, topLeft.x + size.width, topLeft.y + size.height}, listener, tag,
        frames.get());
    addView(button);
    return button;
}

void DelayGenericDialog::setPrimaryButton(const char* skinName, int32_t tag)
{
    // Both are hidden even when only the primary is replaced, so a caller that wants two buttons
    // must call setSecondaryButton again afterwards.
    for (ZDGUIMovieButton* shown : {primaryButton, secondaryButton})
        if (shown)
            shown->setVisible(false);
    // The primary sits at nominal x 598, to the right of the secondary at 420.
    if (ZDGUIMovieButton* button = makeButton(598, skinName, tag))
        primaryButton = button;
    // Cleared so that getSecondaryButton reports no second button until a new one is set.
    secondaryButton = nullptr;
}

void DelayGenericDialog::setSecondaryButton(const char* skinName, int32_t tag)
{
    if (ZDGUIMovieButton* button = makeButton(420, skinName, tag))
        secondaryButton = button;
}

void DelayGenericDialog::setMessage(const std::string& text, bool verticalCenter,
                                    const Kit::CColor& colour)
{
    messageField->setVerticalCenter(verticalCenter);
    messageField->setFontColor(colour);
    messageField->setText(text);
}

void DelayGenericDialog::setTitle(const std::string& text, const Kit::CColor& colour)
{
    titleLabel->setFontColor(colour);
    titleLabel->setText(text);
}

const std::string& DelayGenericDialog::getTitle() const
{
    return titleLabel->getText();
}

const std::string& DelayGenericDialog::getMessage() const
{
    return messageField->getText();
}
