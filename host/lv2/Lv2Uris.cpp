// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/lv2/Lv2Uris.h"

#include "host/lv2/Lv2Protocol.h"

#include "lv2/atom/atom.h"
#include "lv2/midi/midi.h"
#include "lv2/time/time.h"

namespace
{

LV2_URID mapped(const LV2_URID_Map& map, const char* uri)
{
    return map.map(map.handle, uri);
}

} // namespace

Lv2Uris::Lv2Uris(const LV2_URID_Map& map)
    : atomChunk(mapped(map, LV2_ATOM__Chunk)), atomDouble(mapped(map, LV2_ATOM__Double)),
      atomFloat(mapped(map, LV2_ATOM__Float)), atomInt(mapped(map, LV2_ATOM__Int)),
      atomLong(mapped(map, LV2_ATOM__Long)), atomString(mapped(map, LV2_ATOM__String)),
      midiEvent(mapped(map, LV2_MIDI__MidiEvent)), timePosition(mapped(map, LV2_TIME__Position)),
      timeBeatsPerMinute(mapped(map, LV2_TIME__beatsPerMinute)),
      timeBeatsPerBar(mapped(map, LV2_TIME__beatsPerBar)),
      timeBeatUnit(mapped(map, LV2_TIME__beatUnit)), timeFrame(mapped(map, LV2_TIME__frame)),
      timeSpeed(mapped(map, LV2_TIME__speed)), editorHello(mapped(map, Lv2Protocol::kEditorHello)),
      editorState(mapped(map, Lv2Protocol::kEditorState)),
      editorFeed(mapped(map, Lv2Protocol::kEditorFeed)),
      presetName(mapped(map, Lv2Protocol::kPresetName)),
      joystickX(mapped(map, Lv2Protocol::kJoystickX)),
      joystickY(mapped(map, Lv2Protocol::kJoystickY)),
      lfoPhase(mapped(map, Lv2Protocol::kLfoPhase)), tempo(mapped(map, Lv2Protocol::kTempo)),
      stateRecord(mapped(map, Lv2Protocol::kStateRecord))
{
}
