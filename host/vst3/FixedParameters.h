// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstmidicontrollers.h"

#include <array>
#include <cstdint>

// The framework's own host parameters, published after the plug-in's controls. Hosts store
// these ids in automation and MIDI assignments: they must never change.
namespace VST3Binding
{

enum FixedParameterId : Steinberg::Vst::ParamID
{
    kPitchBendId = 2048,
    kModWheelId = 2049,
    kMidiVolumeId = 2050,
    kMidiPanId = 2051,
    kMidiExpressionId = 2052,
    kSustainPedalId = 2053,
    kChannelPressureId = 2054,
    kAllNotesOffId = 2055,
    kBypassId = 2056,
    kFirstButtonId = 32768,
    kJoystickXId = 32773,
    kJoystickYId = 32774,
    kFactoryPresetsId = 0x70727374, // "prst"
};

inline constexpr Steinberg::Vst::ProgramListID kFactoryPresetListId = kFactoryPresetsId;
inline constexpr Steinberg::Vst::UnitID kPresetsUnitId = 0;
inline constexpr Steinberg::Vst::UnitID kRootUnitIdOfProduct = 1;

// Precision the SDK gives a parameter when nobody sets one.
inline constexpr int32_t kSdkDefaultPrecision = 4;

struct FixedParameter
{
    Steinberg::Vst::ParamID id;
    const char* title;      // null for the assignable buttons, which are named by the plug-in
    const char* shortTitle; // at most seven characters, unique among all parameters
    double defaultNormalized;
    int32_t flags;
    int32_t precision;
};

inline constexpr int32_t kAutomate = Steinberg::Vst::ParameterInfo::kCanAutomate;

// In publishing order; the three buttons sit between the joystick and the bypass.
inline constexpr std::array<FixedParameter, 2> kJoystickParameters{{
    {kJoystickXId, "VectorJoystick X", "Joy X", 0.5, kAutomate, 2},
    {kJoystickYId, "VectorJoystick Y", "Joy Y", 0.5, kAutomate, 2},
}};

inline constexpr std::array<FixedParameter, 9> kBypassAndMidiParameters{{
    {kBypassId, "Bypass", "Bypass", 0.0, kAutomate | Steinberg::Vst::ParameterInfo::kIsBypass,
     kSdkDefaultPrecision},
    {kPitchBendId, "PitchBend", "PBend", 0.0, kAutomate, 1},
    {kMidiVolumeId, "MIDI Vol", "MIDIVol", 0.0, kAutomate, 1},
    {kMidiPanId, "MIDI Pan", "MIDIPan", 0.0, kAutomate, 1},
    {kModWheelId, "MIDI Mod Wheel", "ModWhl", 0.0, kAutomate, 1},
    {kMidiExpressionId, "MIDI Expression", "Exprssn", 0.0, kAutomate, 1},
    {kChannelPressureId, "MIDI Channel Pressure", "ChPress", 0.0, kAutomate, 1},
    {kSustainPedalId, "MIDI Sustain Pedal", "Sustain", 0.0, kAutomate, 1},
    {kAllNotesOffId, "All Notes Off", "AllOff", 0.0, kAutomate, 1},
}};

inline constexpr int32_t kButtonPrecision = 0;

struct MidiControllerAssignment
{
    Steinberg::Vst::CtrlNumber controller;
    Steinberg::Vst::ParamID id;
};

// MIDI controllers the host may route to the fixed parameters, whatever the channel.
inline constexpr std::array<MidiControllerAssignment, 8> kMidiControllerAssignments{{
    {Steinberg::Vst::kCtrlModWheel, kModWheelId},
    {Steinberg::Vst::kCtrlVolume, kMidiVolumeId},
    {Steinberg::Vst::kCtrlPan, kMidiPanId},
    {Steinberg::Vst::kCtrlExpression, kMidiExpressionId},
    {Steinberg::Vst::kCtrlSustainOnOff, kSustainPedalId},
    {Steinberg::Vst::kCtrlAllNotesOff, kAllNotesOffId},
    {Steinberg::Vst::kAfterTouch, kChannelPressureId},
    {Steinberg::Vst::kPitchBend, kPitchBendId},
}};

} // namespace VST3Binding
