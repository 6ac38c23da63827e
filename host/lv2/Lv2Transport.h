// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/PlugInMessages.h"
#include "host/lv2/Lv2Uris.h"

#include "lv2/atom/atom.h"

#include <cstdint>

class CPlugIn;

// The host's transport as time:Position objects tell it. A host sends a position only when
// something changed and may leave out any property, so the last value of each is kept, and the
// frame moves on with the audio while the transport rolls.
class Lv2Transport
{
public:
    explicit Lv2Transport(const Lv2Uris& uris);

    // Takes what the object tells and hands the result to the plug-in.
    void applyPosition(const LV2_Atom_Object& position, CPlugIn& plugIn);
    // After a block of `frames` frames: the rolling transport's frame moves on.
    void advance(uint32_t frames, CPlugIn& plugIn);

    // The host gave a tempo at some point.
    bool knowsTempo() const { return timeInfo.tempo > 0.0; }
    double tempo() const { return timeInfo.tempo; }

private:
    bool numberOf(const LV2_Atom* atom, double& value) const;
    void send(CPlugIn& plugIn);

    const Lv2Uris& uris;
    HostTimeInfo timeInfo;
    double frame = 0.0;
    double speed = 0.0;
    bool positioned = false;
};
