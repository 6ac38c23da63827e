// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/lv2/Lv2Uris.h"

#include "host/lv2/Lv2Protocol.h"

#include "lv2/atom/atom.h"
#include "lv2/midi/midi.h"
#include "lv2/time/time.h"

namespace
{

// Gives 0 for every URI when the host offered no urid:map, which is how all URIDs stay 0 while
// mapped is false.
LV2_URID urid(const LV2_URID_Map* map, const char* uri)
{
    return map ? map->map(map->handle, uri) : 0;
}

} // namespace

// Every URID is mapped once here, so the audio thread later compares atom types and keys as plain
// integers without calling the host.
Lv2Uris::Lv2Uris(const LV2_URID_Map* map)
    : mapped(map != nullptr), atomChunk(urid(map, LV2_ATOM__Chunk)),
      atomDouble(urid(map, LV2_ATOM__Double)), atomFloat(urid(map, LV2_ATOM__Float)),
      atomInt(urid(map, LV2_ATOM__Int)), atomLong(urid(map, LV2_ATOM__Long)),
      atomString(urid(map, LV2_ATOM__String)), midiEvent(urid(map, LV2_MIDI__MidiEvent)),
      timePosition(urid(map, LV2_TIME__Position)),
      timeBeatsPerMinute(urid(map, LV2_TIME__beatsPerMinute)),
      timeBeatsPerBar(urid(map, LV2_TIME__beatsPerBar)),
      timeBeatUnit(urid(map, LV2_TIME__beatUnit)), timeFrame(urid(map, LV2_TIME__frame)),
      timeSpeed(urid(map, LV2_TIME__speed)), editorHello(urid(map, Lv2Protocol::kEditorHello)),
      editorState(urid(map, Lv2Protocol::kEditorState)),
      editorFeed(urid(map, Lv2Protocol::kEditorFeed)),
      presetName(urid(map, Lv2Protocol::kPresetName)),
      joystickX(urid(map, Lv2Protocol::kJoystickX)), joystickY(urid(map, Lv2Protocol::kJoystickY)),
      lfoPhase(urid(map, Lv2Protocol::kLfoPhase)), tempo(urid(map, Lv2Protocol::kTempo)),
      stateRecord(urid(map, Lv2Protocol::kStateRecord))
{
}
