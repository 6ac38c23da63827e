// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The VST2 structures and opcodes come from the fst headers. Their #warning lines are
// silenced for the sources that include this header (see host/CMakeLists.txt).
#include <pluginterfaces/fst/fst.h>

namespace Vst2Protocol
{

// Opcodes every VST2 host sends that the fst headers only list without a number.
constexpr int kEffectSetBypass = 44;
constexpr int kEffectGetTailSize = 52;

// Text capacities: parameter texts follow the header's short limit so that no host buffer
// is overrun; the name fields follow the sizes given with their opcodes.
constexpr int kParameterTextBytes = kVstMaxParamStrLen;
constexpr int kProgramNameBytes = kVstMaxProgNameLen;
constexpr int kEffectNameBytes = 64;

// effCanDo answers.
constexpr VstIntPtr kCanDoYes = 1;
constexpr VstIntPtr kCanDoNo = -1;

} // namespace Vst2Protocol
