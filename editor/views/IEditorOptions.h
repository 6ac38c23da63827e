// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// What the options dialog asks of the editor it sits in: apply one option at once (a colour
// swatch 0..11, the close button, or a row's tag with the chosen index). The dialog finds it
// as the editor of its frame, so views need no knowledge of the controller.
class IEditorOptions
{
public:
    virtual ~IEditorOptions() = default;
    virtual void applyOption(int32_t tag, float value) = 0;
};
