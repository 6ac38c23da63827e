// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The VST2 structures and opcodes come from the fst headers. Their #warning lines are
// silenced for the sources that include this header (see host/CMakeLists.txt).
#include <pluginterfaces/fst/fst.h>

#include <cstdint>

namespace Vst2Protocol
{

// Opcodes every VST2 host sends that the fst headers only list without a number.
constexpr int kEffectSetBypass = 44;
constexpr int kEffectGetTailSize = 52;
constexpr int kEffectGetParameterProperties = 56;

// What effGetParameterProperties fills in; the fst headers leave it out. The wrapper sets
// only the names, which every host reads regardless of the flags.
struct ParameterProperties
{
    float stepFloat;
    float smallStepFloat;
    float largeStepFloat;
    char label[64]; // the full name
    int32_t flags;
    int32_t minInteger;
    int32_t maxInteger;
    int32_t stepInteger;
    int32_t largeStepInteger;
    char shortLabel[8];
    int16_t displayIndex;
    int16_t category;
    int16_t parametersInCategory;
    int16_t reserved;
    char categoryLabel[24];
    char future[16];
};
static_assert(sizeof(ParameterProperties) == 152, "hosts hand over a buffer of this layout");

// Text capacities: parameter texts follow the header's short limit so that no host buffer
// is overrun; the name fields follow the sizes given with their opcodes.
constexpr int kParameterTextBytes = kVstMaxParamStrLen;
constexpr int kParameterLabelBytes = sizeof(ParameterProperties::label);
constexpr int kProgramNameBytes = kVstMaxProgNameLen;
constexpr int kEffectNameBytes = 64;

// effCanDo answers.
constexpr VstIntPtr kCanDoYes = 1;
constexpr VstIntPtr kCanDoNo = -1;

} // namespace Vst2Protocol
