// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// What the LV2 plug-in and its UI agree on: the URIs, the port indices and the messages that
// cross the atom ports. Both sides and the generated Turtle take them from here.
namespace Lv2Protocol
{

inline constexpr const char* kPluginUri = "urn:murmex:delay";
inline constexpr const char* kUiUri = "urn:murmex:delay#ui";
inline constexpr const char* kBundleName = "MurmexDelay.lv2";
inline constexpr const char* kPluginBinary = "MurmexDelay.so";
inline constexpr const char* kUiBinary = "MurmexDelay_ui.so";

// Port indices. The controls follow the fixed ports in the control list's order: the control at
// list position p is port kFirstControlPort + p. Control ports carry plain values (the
// control's own range and units), never normalized ones.
enum Port : uint32_t
{
    kInputLeft = 0,
    kInputRight = 1,
    kOutputLeft = 2,
    kOutputRight = 3,
    // Atom sequence in: time:Position, midi:MidiEvent and the UI's messages.
    kEvents = 4,
    // Atom sequence out: the plug-in's messages to the UI.
    kNotify = 5,
    // lv2:enabled: 1 processes, 0 bypasses with a short crossfade.
    kEnabled = 6,
    kFirstControlPort = 7,
};

// Messages are atom:Object atoms whose otype is one of these, with the properties below.
//
// UI -> plug-in, on kEvents (ui:portProtocol atom:eventTransfer):
//   kEditorHello: no properties; the UI has opened and asks for kEditorState and kEditorFeed.
//   kEditorState: kPresetName and/or kJoystickX + kJoystickY, what the editor changed.
// Plug-in -> UI, on kNotify:
//   kEditorState: kPresetName, kJoystickX, kJoystickY; in answer to kEditorHello and after the
//     state was restored.
//   kEditorFeed: kLfoPhase (atom:Double, 0..1) always, kTempo (atom:Double, beats per minute)
//     when the host gave one; about thirty times a second of audio while the UI listens.
inline constexpr const char* kEditorHello = "urn:murmex:delay#EditorHello";
inline constexpr const char* kEditorState = "urn:murmex:delay#EditorState";
inline constexpr const char* kEditorFeed = "urn:murmex:delay#EditorFeed";
inline constexpr const char* kPresetName = "urn:murmex:delay#presetName"; // atom:String
inline constexpr const char* kJoystickX = "urn:murmex:delay#joystickX";   // atom:Float, 0..1
inline constexpr const char* kJoystickY = "urn:murmex:delay#joystickY";   // atom:Float, 0..1
inline constexpr const char* kLfoPhase = "urn:murmex:delay#lfoPhase";
inline constexpr const char* kTempo = "urn:murmex:delay#tempo";
// The state interface's one property: the host state record (the same bytes as the other
// formats' state), an atom:Chunk.
inline constexpr const char* kStateRecord = "urn:murmex:delay#stateRecord";

} // namespace Lv2Protocol
