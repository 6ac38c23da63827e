// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/kit/COptionMenuPopup.h"

#include "editor/kit/CDrawContext.h"
#include "editor/kit/CFrame.h"
#include "editor/kit/COptionMenu.h"

#include <algorithm>

namespace Kit
{

namespace
{
// The padding is added to each row's height and insets the separator lines. Twice the padding
// insets the text on each side, which is why four times it is added to a title's width.
constexpr CCoord kPaddingPixels = 8;
constexpr CCoord kSeparatorHeightPixels = 9;
constexpr CCoord kMinimumWidthPixels = 80;
const CColor kMenuBackColor{36, 38, 42, 248};
const CColor kMenuFrameColor{110, 114, 122, 255};
const CColor kHighlightColor{58, 110, 190, 255};
const CColor kEntryTextColor{235, 235, 235, 255};
const CColor kSeparatorColor{90, 94, 100, 255};
} // namespace

// The highlight starts on the menu's current entry, which may be a separator.
COptionMenuPopup::COptionMenuPopup(COptionMenu* optionMenu, const CRect& frameSize,
                                   const CPoint& where)
    : CView(frameSize), menu(optionMenu), highlighted(optionMenu->getCurrentIndex())
{
    setTransparency(true);
    CFontDesc* font = menu->getFont();
    // A menu shown in the editor opens at least as wide as itself.
    CCoord width = std::max(kMinimumWidthPixels, menu->isAttached() ? menu->getWidth() : 0.0);
    // Two pixels cover the one-pixel border above and below the rows, matching the +1 offsets in
    // entryRect.
    CCoord height = 2;
    for (int32_t i = 0; i < menu->getNbEntries(); ++i)
    {
        // For example, a 100-pixel title with a padding of 8 needs a width of 132.
        width = std::max(width, font->getStringWidth(menu->getEntryTitle(i)) + 4 * kPaddingPixels);
        height += rowHeight(i);
    }
    menuRect = CRect(where, CPoint(width, height));
    // Keep the list inside the frame, moving it up or left when it would not fit.
    menuRect.offset(std::min(0.0, frameSize.right - menuRect.right),
                    std::min(0.0, frameSize.bottom - menuRect.bottom));
    menuRect.offset(std::max(0.0, frameSize.left - menuRect.left),
                    std::max(0.0, frameSize.top - menuRect.top));
}

CCoord COptionMenuPopup::rowHeight(int32_t index) const
{
    // Separators have a fixed height, and every other row is the font size plus the padding.
    return menu->isSeparator(index) ? kSeparatorHeightPixels
                                    : menu->getFont()->getSize() + kPaddingPixels;
}

CRect COptionMenuPopup::entryRect(int32_t index) const
{
    // Row tops are summed from the first row on every call. The +1 skips the top border.
    CCoord top = menuRect.top + 1;
    for (int32_t i = 0; i < index; ++i)
        top += rowHeight(i);
    return {menuRect.left + 1, top, menuRect.right - 1, top + rowHeight(index)};
}

int32_t COptionMenuPopup::entryAt(const CPoint& where) const
{
    // Rows never overlap, so the first row that holds the point is the only one.
    for (int32_t i = 0; i < menu->getNbEntries(); ++i)
        if (entryRect(i).pointInside(where))
            return menu->isSeparator(i) ? -1 : i;
    return -1;
}

void COptionMenuPopup::invalid()
{
    // The view spans the whole frame, but only the box ever changes.
    invalidRect(menuRect);
}

void COptionMenuPopup::draw(CDrawContext* context)
{
    context->setDrawMode(kAntiAliasing | kNonIntegralMode);
    context->setFillColor(kMenuBackColor);
    context->setFrameColor(kMenuFrameColor);
    context->setLineWidth(1);
    CRect box = menuRect;
    // The half-pixel inset places the one-pixel stroke on pixel centres, keeping the border inside
    // menuRect.
    box.inset(0.5, 0.5);
    context->drawRect(box, kDrawFilledAndStroked);
    context->setFont(menu->getFont());
    for (int32_t i = 0; i < menu->getNbEntries(); ++i)
    {
        const CRect row = entryRect(i);
        if (menu->isSeparator(i))
        {
            context->setFrameColor(kSeparatorColor);
            const CCoord y = row.getCenter().y;
            context->drawLine(CPoint(row.left + kPaddingPixels, y),
                              CPoint(row.right - kPaddingPixels, y));
            continue;
        }
        if (i == highlighted)
        {
            context->setFillColor(kHighlightColor);
            context->drawRect(row, kDrawFilled);
        }
        context->setFontColor(kEntryTextColor);
        CRect textRect = row;
        textRect.inset(2 * kPaddingPixels, 0);
        context->drawString(menu->getEntryTitle(i), textRect, kLeftText);
    }
}

bool COptionMenuPopup::attached(CViewContainer* parent)
{
    CView::attached(parent);
    // Holding the focus routes key presses to onKeyDown, and losing it calls looseFocus, which
    // closes the list.
    if (CFrame* frame = getFrame())
        frame->setFocusView(this);
    return true;
}

bool COptionMenuPopup::removed(CViewContainer* parent)
{
    // closing is already set when close() removed the view, so the menu hears only one result.
    if (!closing)
    {
        closing = true;
        menu->popupClosed(-1);
    }
    return CView::removed(parent);
}

void COptionMenuPopup::close(int32_t chosenIndex)
{
    if (closing)
        return;
    closing = true;
    // Removing the view from the frame may drop its references, so these locals keep this view and
    // the menu alive until popupClosed has run.
    SharedPointer<COptionMenuPopup> keepAlive(this);
    SharedPointer<COptionMenu> chosenMenu = menu;
    if (CFrame* frame = getFrame())
    {
        // Dropping the focus may call looseFocus, which returns at once because closing is already
        // set.
        if (frame->getFocusView() == this)
            frame->setFocusView(nullptr);
        frame->removeView(this);
    }
    chosenMenu->popupClosed(chosenIndex);
}

void COptionMenuPopup::looseFocus()
{
    close(-1);
}

CMouseEventResult COptionMenuPopup::onMouseDown(CPoint& where, const CButtonState&)
{
    // A click outside the box cancels the list. A click inside on a separator or the border is
    // consumed and keeps the list open.
    if (!menuRect.pointInside(where))
    {
        close(-1);
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    const int32_t index = entryAt(where);
    if (index >= 0)
        close(index);
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

CMouseEventResult COptionMenuPopup::onMouseMoved(CPoint& where, const CButtonState&)
{
    const int32_t index = entryAt(where);
    // Separators and the border leave the highlight where it was, so the mouse never puts the
    // highlight on a separator.
    if (index >= 0 && index != highlighted)
    {
        highlighted = index;
        invalidRect(menuRect);
    }
    return kMouseEventHandled;
}

void COptionMenuPopup::moveHighlight(int32_t direction)
{
    const int32_t count = menu->getNbEntries();
    for (int32_t step = 1; step <= count; ++step)
    {
        // The index wraps both ways. With 5 entries, moving up from 0 gives ((-1 % 5) + 5) % 5 =
        // 4. At most count candidates are tried, so a list made only of separators keeps its
        // highlight, and with no entries the loop does not run at all.
        const int32_t candidate = ((highlighted + direction * step) % count + count) % count;
        if (!menu->isSeparator(candidate))
        {
            highlighted = candidate;
            invalidRect(menuRect);
            return;
        }
    }
}

int32_t COptionMenuPopup::onKeyDown(CKeyCode& keyCode)
{
    switch (keyCode.virt)
    {
    case VKEY_UP:
        moveHighlight(-1);
        return 1;
    case VKEY_DOWN:
        moveHighlight(1);
        return 1;
    case VKEY_RETURN:
    case VKEY_ENTER:
        // A highlight that is out of range is passed on and then rejected by setCurrent.
        close(menu->isSeparator(highlighted) ? -1 : highlighted);
        return 1;
    case VKEY_ESCAPE:
        close(-1);
        return 1;
    // Every other key is also reported as handled while the list is open.
    default:
        return 1;
    }
}

} // namespace Kit
