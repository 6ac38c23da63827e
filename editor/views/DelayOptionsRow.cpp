// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/views/DelayOptionsRow.h"

#include "editor/kit/CFontDesc.h"
#include "editor/kit/CTextLabel.h"
#include "editor/views/DelayOptionsDialog.h"
#include "editor/views/ZDGUIMovieButton.h"

namespace
{
// valueChanged treats only tag 0 as a backwards step, so a press with any other tag steps
// forwards.
constexpr int32_t kLeftArrowTag = 0;
constexpr int32_t kRightArrowTag = 1;
const Kit::CColor kRowBackground{236, 241, 252, 25};
} // namespace

Kit::CTextLabel* makeOptionsLabel(const ZDGUILook& look, const Kit::CRect& rect,
                                  const std::string& text, double nominalFontSize,
                                  Kit::CHoriTxtAlign align)
{
    auto* label = new Kit::CTextLabel(rect, text, nullptr, Kit::kNoFrame);
    const auto font = Kit::makeOwned<Kit::CFontDesc>(
        "Arial", static_cast<int32_t>(nominalFontSize * look.scale()));
    label->setFont(font.get());
    label->setFontColor({240, 240, 240, 255});
    label->setHoriAlign(align);
    label->setTransparency(true);
    label->setMouseEnabled(false);
    return label;
}

DelayOptionsRow::DelayOptionsRow(const Kit::CRect& rect, const ZDGUILook& look, int32_t rowTag,
                                 const std::string& title, int32_t index)
    : Kit::CViewContainer(rect), rowIndex(index), tag(rowTag)
{
    setBackgroundColor(kRowBackground);
    // The title's left inset is the same at every scale.
    addView(makeOptionsLabel(look, {20, 0, 20 + look.scaled(250), look.scaled(52)}, title, 24,
                             Kit::kLeftText));
    // addArrow returns nullptr when the skin lacks the two-frame bitmap, so either arrow field can
    // stay null and getArrow can return null.
    leftArrow = addArrow(look, 313, "BUTTON_OPTION_SELECT_LEFT", kLeftArrowTag);
    rightArrow = addArrow(look, 538, "BUTTON_OPTION_SELECT_RIGHT", kRightArrowTag);

    // The middle box takes its pixel size from the skin. The value label fills it from the box's
    // own origin, so the value is centred between the arrows.
    const SkinPixelSize middleSize = look.sizeOf("BUTTON_OPTION_SELECT_MIDDLE");
    const Kit::CPoint middleAt = look.scaledPoint(364, 5);
    auto* middle = new Kit::CViewContainer(
        {middleAt.x, middleAt.y, middleAt.x + middleSize.width, middleAt.y + middleSize.height});
    // Without the bitmap, the box has no background but still holds the label.
    if (const auto picture = look.bitmap("BUTTON_OPTION_SELECT_MIDDLE"))
        middle->setBackground(picture.get());
    valueLabel = makeOptionsLabel(look, Kit::CRect(0, 0, middleSize.width, middleSize.height), "",
                                  24, Kit::kCenterText);
    middle->addView(valueLabel);
    addView(middle);
}

DelayOptionsRow::~DelayOptionsRow() = default;

ZDGUIMovieButton* DelayOptionsRow::addArrow(const ZDGUILook& look, double left,
                                            const char* skinName, int32_t arrowTag)
{
    // Two frames are asked for, and a missing bitmap means no arrow is made.
    const auto frames = look.bitmap(skinName, 2);
    if (!frames)
        return nullptr;
    const SkinPixelSize size = look.sizeOf(skinName);
    const Kit::CPoint at = look.scaledPoint(left, 5);
    // The row is the arrow's listener, so presses come back to valueChanged below.
    auto* arrow = new ZDGUIMovieButton({at.x, at.y, at.x + size.width, at.y + size.height}, this,
                                       arrowTag, frames.get());
    addView(arrow);
    return arrow;
}

void DelayOptionsRow::showValue(const std::string& text)
{
    valueLabel->setText(text);
    // Marks the label for redraw so the new text shows at once.
    valueLabel->invalid();
}

void DelayOptionsRow::valueChanged(Kit::CControl* control)
{
    // Only a row placed directly in a DelayOptionsDialog reacts; elsewhere the cast fails and the
    // press is ignored.
    if (auto* dialog = dynamic_cast<DelayOptionsDialog*>(getParentView()))
        dialog->stepOption(rowIndex, control->getTag() == kLeftArrowTag);
}
