// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The records the host binding passes to the plug-in object: time information, host messages,
// editor messages and side-chain input. Host and GUI types appear only as opaque pointers.

#include <cstdint>

#include "core/ControlInfo.h"

class CVSTMidiEventList;
class CVSTParameterConnector;

struct HostTimeInfo
{
    uint64_t samplePosition = 0; // low 32 bits of the host's project time, zero-extended
    double seconds = 0.0;
    double tempo = 0.0; // beats per minute
    float timeSigNumerator = 0.0f;
    int32_t timeSigDenominator = 0;
    uint8_t reserved[152] = {};
};
static_assert(sizeof(HostTimeInfo) == 184, "the time block is copied whole and must keep its size");

enum HostMessageType : int32_t
{
    kHostMessageApplySnapshot = 0,
    kHostMessageCollectMeters = 1,
    kHostMessageTimeInfo = 2,
    kHostMessageMidiEventList = 5,
};

struct HostMessage
{
    ControlInfo* controlEntries = nullptr;    // apply snapshot: one per control, then two axes
    ControlInfo* controlInfoResult = nullptr; // collect meters: answered by the plug-in
    HostTimeInfo* timeInfo = nullptr;
    void* reserved1 = nullptr;
    CVSTMidiEventList* midiEventList = nullptr;
    void* reserved2 = nullptr;
    int32_t count = 0;
    bool immediate = false;
};

enum GuiMessageCode : int32_t
{
    kGuiMessageQuerySize = 5,
    kGuiMessageOpenEditor = 6,
    kGuiMessageCloseEditor = 7,
    kGuiMessageValueChanged = 13,
};

struct GuiMessage
{
    int32_t code = 0;
    const char* viewName = nullptr;
    int32_t controlTag = 0;
    int32_t left = 0;
    int32_t top = 0;
    int32_t bottom = 0;
    int32_t right = 0;
    int32_t backgroundOffsetX = 0;
    int32_t backgroundOffsetY = 0;
    const char* bitmapName = nullptr;
    const char* handleBitmapName = nullptr;
    const char* offBitmapName = nullptr;
    const char* orientation = nullptr;
    const void* backColor = nullptr;
    const void* frameColor = nullptr;
    const void* fontColor = nullptr;
    int32_t frameWidth = 0;
    int32_t roundRectRadius = 0;
    bool styleNoFrame = false;
    bool styleRoundRect = false;
    int32_t heightOfOneImage = 0;
    int32_t subPixmaps = 0;
    int32_t reserved1 = 0;
    const char* text = nullptr;
    void* editorView = nullptr;
    void* parentWindow = nullptr;
    void* controlListener = nullptr;
    int32_t platformTag = 0;
    double value = 0.0;
    int32_t reserved2 = 0;
    int32_t parameterIndex = 0;
    int64_t hostKind = 0;
    void* moduleHandle = nullptr;
    void* reserved3 = nullptr;
    CVSTParameterConnector* parameterConnector = nullptr;
    void* reserved4 = nullptr;
    bool hasCustomView = false;
    int32_t editorWidth = 0;
    int32_t editorHeight = 0;
};

struct AuxInputInfo
{
    int32_t tag = 1;
    float* frameSamples = nullptr; // per-frame path: this frame's side-chain samples
    void* reserved = nullptr;
    float** channelBuffers = nullptr; // block path: the side-chain bus's channels
    uint32_t channelCount = 0;
    bool valid = false;
};
