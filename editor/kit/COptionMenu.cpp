// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/kit/COptionMenu.h"

#include "editor/kit/CFrame.h"
#include "editor/kit/COptionMenuPopup.h"

#include <cmath>

namespace Kit
{

// The label starts empty, and with no entries the maximum value is 0.
COptionMenu::COptionMenu(const CRect& viewSize, IControlListener* listener, int32_t tag,
                         CBitmap* background, int32_t style)
    : CTextLabel(viewSize, "", background, style)
{
    setListener(listener);
    setTag(tag);
    setMax(0);
}

int32_t COptionMenu::addEntry(const std::string& title)
{
    entries.push_back({title, false});
    // The maximum follows the last index so the value can reach every entry. For example, three
    // entries give a maximum of 2.
    setMax(float(getNbEntries() - 1));
    // The title is refreshed because the current index may only now have an entry, such as index 0
    // after the first addEntry.
    updateText();
    return getNbEntries() - 1;
}

int32_t COptionMenu::addSeparator()
{
    // Separators take up an index with an empty title, so entries added after them get shifted
    // indices.
    entries.push_back({"", true});
    setMax(float(getNbEntries() - 1));
    return getNbEntries() - 1;
}

void COptionMenu::removeAllEntry()
{
    entries.clear();
    setMax(0);
    updateText();
}

std::string COptionMenu::getEntryTitle(int32_t index) const
{
    // An out-of-range index yields an empty title, which lets updateText clear the label when the
    // value points at no entry.
    if (index < 0 || index >= getNbEntries())
        return {};
    return entries[static_cast<size_t>(index)].title;
}

bool COptionMenu::isSeparator(int32_t index) const
{
    return index >= 0 && index < getNbEntries() && entries[static_cast<size_t>(index)].separator;
}

void COptionMenu::setValue(float newValue)
{
    CTextLabel::setValue(newValue);
    updateText();
}

int32_t COptionMenu::getCurrentIndex() const
{
    // The stored float is rounded to the nearest index, so 1.6 reads as entry 2.
    return static_cast<int32_t>(std::lround(getValue()));
}

bool COptionMenu::setCurrent(int32_t index)
{
    // Separators and out-of-range indices are rejected without changing the value.
    if (index < 0 || index >= getNbEntries() || isSeparator(index))
        return false;
    setValue(float(index));
    invalid();
    return true;
}

void COptionMenu::updateText()
{
    setText(getEntryTitle(getCurrentIndex()));
}

bool COptionMenu::popup(CFrame* frame, const CPoint& where)
{
    // popupOpen stops a second click from stacking another overlay while one is already shown.
    if (!frame || entries.empty() || popupOpen)
        return false;
    popupOpen = true;
    frame->addView(new COptionMenuPopup(this, frame->getViewSize(), where));
    return true;
}

void COptionMenu::popupClosed(int32_t chosenIndex)
{
    popupOpen = false;
    // A cancel (-1) or an index that setCurrent rejects leaves the value as it was and tells the
    // listener nothing. Otherwise the change is reported as one edit.
    if (chosenIndex < 0 || !setCurrent(chosenIndex))
        return;
    beginEdit();
    valueChanged();
    endEdit();
}

CMouseEventResult COptionMenu::onMouseDown(CPoint&, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    // The list opens just below the menu's bottom-left corner, converted into frame coordinates.
    popup(getFrame(), localToFrame(CPoint(size.left, size.bottom)));
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

} // namespace Kit
