// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lv2/urid/urid.h"

// The URIDs the plug-in reads and writes, mapped once at instantiation through the host's
// urid:map. A host without the feature (the simplest ones, such as command-line renderers)
// leaves every URID 0 and the plug-in without atoms and state.
struct Lv2Uris
{
    explicit Lv2Uris(const LV2_URID_Map* map);

    bool mapped;

    LV2_URID atomChunk;
    LV2_URID atomDouble;
    LV2_URID atomFloat;
    LV2_URID atomInt;
    LV2_URID atomLong;
    LV2_URID atomString;
    LV2_URID midiEvent;
    LV2_URID timePosition;
    LV2_URID timeBeatsPerMinute;
    LV2_URID timeBeatsPerBar;
    LV2_URID timeBeatUnit;
    LV2_URID timeFrame;
    LV2_URID timeSpeed;
    LV2_URID editorHello;
    LV2_URID editorState;
    LV2_URID editorFeed;
    LV2_URID presetName;
    LV2_URID joystickX;
    LV2_URID joystickY;
    LV2_URID lfoPhase;
    LV2_URID tempo;
    LV2_URID stateRecord;
};
