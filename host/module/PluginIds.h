// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pluginterfaces/base/funknown.h"

#include <cstdint>

namespace VST3Binding
{

// Hosts store these identifiers in their projects and find the effect by them when a project
// is reopened. They must never change.
inline const Steinberg::FUID kProcessorClassId(0x6A3F19C2, 0x84D54B7E, 0xA1E0C3B9, 0x5F2D7086);
inline constexpr int32_t kVst2UniqueId = ('z' << 24) | ('M' << 16) | ('d' << 8) | 'Q';

} // namespace VST3Binding
