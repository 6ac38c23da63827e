// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "host/vst3/module/ProductInfo.h"

#include "pluginterfaces/base/funknown.h"

#include <cstdint>

namespace VST3Binding
{

// Hosts store these identifiers in their projects and find the effect by them when a project
// is reopened. They must never change (the class id is kept in ProductInfo.cmake).
inline const Steinberg::FUID kProcessorClassId(ProductInfo::kClassIdWords[0],
                                               ProductInfo::kClassIdWords[1],
                                               ProductInfo::kClassIdWords[2],
                                               ProductInfo::kClassIdWords[3]);
inline constexpr int32_t kVst2UniqueId = ('z' << 24) | ('M' << 16) | ('d' << 8) | 'Q';

} // namespace VST3Binding
