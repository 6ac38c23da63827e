// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

enum ControlType : uint32_t
{
    kControlTypeNormal = 100,
    kControlTypeSwitch = 102,
    kControlTypeMeter = 103,
};

enum ControlDataType : uint32_t
{
    kControlDataInt = 0,
    kControlDataFloat = 1,
    kControlDataDouble = 2,
    kControlDataEnum = 3,
    kControlDataNone = 4,
};

inline constexpr size_t kControlTextSize = 1024;

// MIDI status of a control change on the first channel, and controller numbers.
inline constexpr uint32_t kMidiControlChangeStatus = 0xB0;
inline constexpr uint32_t kMidiUndefinedController3 = 3;
inline constexpr uint32_t kMidiGeneralPurpose1Controller = 16;
inline constexpr uint32_t kMidiGeneralPurpose2Controller = 17;
inline constexpr size_t kPresetSlotCount = 16;

// One control: its range, type, texts and the plug-in member it drives.
struct ControlRecord
{
    uint32_t controlType = kControlTypeNormal;
    uint32_t controlId = 0;
    uint32_t meterDetectorMode = 2;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    uint32_t dataType = kControlDataNone;
    float defaultInt = 0.0f;
    float defaultFloat = 0.0f;
    float defaultDouble = 0.0f;
    float defaultEnum = 0.0f;

    float auxValue = 0.0f; // joystick axes only
    bool auxFlag = false;  // joystick axes only

    int32_t* boundInt = nullptr;
    float* boundFloat = nullptr;
    double* boundDouble = nullptr;
    uint32_t* boundEnum = nullptr;
    float* meterSource = nullptr;

    char name[kControlTextSize] = {};
    // The name for hosts that show only a few characters (seven, with the terminator eight);
    // unique among the controls, so that hosts matching parameters by name find each one.
    const char* shortName = "";
    char units[kControlTextSize] = {};
    char enumList[kControlTextSize] = {};
    char spareText[kControlTextSize] = {};

    bool meterLogScale = false;
    bool logScale = false;
    bool voltOctaveScale = false;
    float meterAttackMs = 10.0f;
    float meterReleaseMs = 500.0f;
    bool midiEnabled = false;
    uint32_t midiStatus = kMidiControlChangeStatus;
    uint32_t midiController = kMidiUndefinedController3;
    uint32_t midiChannel = 0;
    int32_t uiIndex = -1;
    uint32_t displayPrecision = 0;
    double presetValues[kPresetSlotCount] = {};
    void* hostParameterLink = nullptr;

    // Copies at most kControlTextSize - 1 characters and always terminates; null reads as "".
    static void copyText(char (&destination)[kControlTextSize], const char* source);
};
