// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/CTextLabel.h"

#include <string>
#include <vector>

namespace Kit
{

class CFrame;

// A list of entries and separators. As a control it shows the current entry's title;
// a click on it, or popup(), opens the list as an overlay inside the frame. Choosing
// an entry with the mouse or the keyboard sets the value to the entry's index and
// notifies the listener.
class COptionMenu : public CTextLabel
{
public:
    COptionMenu(const CRect& size, IControlListener* listener, int32_t tag,
                CBitmap* background = nullptr, int32_t style = 0);

    // Returns the new entry's index.
    int32_t addEntry(const std::string& title);
    int32_t addSeparator();
    void removeAllEntry();
    int32_t getNbEntries() const { return static_cast<int32_t>(entries.size()); }
    std::string getEntryTitle(int32_t index) const;
    bool isSeparator(int32_t index) const;

    void setValue(float newValue) override;
    int32_t getCurrentIndex() const;
    bool setCurrent(int32_t index);

    // Opens the list with its top-left corner at where (frame coordinates), moved as
    // needed to stay inside the frame. False without a frame or entries.
    bool popup(CFrame* frame, const CPoint& where);
    bool isPoppedUp() const { return popupOpen; }

    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;

    // Called by the pop-up when it closes; a negative index means nothing was chosen.
    void popupClosed(int32_t chosenIndex);

private:
    struct Entry
    {
        std::string title;
        bool separator;
    };
    void updateText();

    std::vector<Entry> entries;
    bool popupOpen = false;
};

} // namespace Kit
