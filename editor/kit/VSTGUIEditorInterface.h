// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/CRect.h"

#include <cstdint>

namespace Kit
{

class CFrame;

enum CKnobMode
{
    kCircularMode = 0,
    kRelativCircularMode,
    kLinearMode
};

// The object behind a frame: the frame asks it for the knob mode and before resizing.
class VSTGUIEditorInterface
{
public:
    virtual ~VSTGUIEditorInterface() = default;
    virtual void doIdleStuff() {}
    virtual int32_t getKnobMode() const { return kCircularMode; }
    virtual void beginEdit(int32_t) {}
    virtual void endEdit(int32_t) {}
    virtual bool beforeSizeChange(const CRect&, const CRect&) { return true; }
    virtual CFrame* getFrame() const { return frame; }

protected:
    CFrame* frame = nullptr;
};

} // namespace Kit
