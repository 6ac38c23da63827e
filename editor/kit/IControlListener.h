// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/CButtonState.h"

#include <cstdint>

namespace Kit
{

class CControl;

// Told when the user changes a control, and when an edit gesture begins and ends.
class IControlListener
{
public:
    virtual ~IControlListener() = default;
    virtual void valueChanged(CControl* control) = 0;
    virtual int32_t controlModifierClicked(CControl*, CButtonState) { return 0; }
    virtual void controlBeginEdit(CControl*) {}
    virtual void controlEndEdit(CControl*) {}
    virtual void controlTagWillChange(CControl*) {}
    virtual void controlTagDidChange(CControl*) {}
};

} // namespace Kit
