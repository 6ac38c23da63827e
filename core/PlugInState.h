// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CPlugIn.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class MainThreadWrites;

// A plug-in object's settings as the host state record's bytes, the same for every plug-in
// format, so that a setting saved by one format loads in another.
namespace PlugInState
{

// Data types of the controls in list order: the layout of the record.
std::vector<uint32_t> controlDataTypes(const CPlugIn& plugIn);

// The most bytes a record for this plug-in takes (with the longest preset name).
size_t recordSize(const CPlugIn& plugIn);

// The record of the plug-in's current values, the bypass, the joystick position the plug-in
// has once the waiting joystick moves are applied, and the preset name.
std::vector<uint8_t> write(const CPlugIn& plugIn, bool bypassed,
                           const MainThreadWrites& mainThreadWrites);

// Applies every value read before a short or damaged record ends (the bypass once every control
// was read) and returns true only for a complete record. Bytes that do not even hold a version
// change nothing.
bool load(std::span<const uint8_t> bytes, CPlugIn& plugIn, std::atomic<bool>& bypass,
          MainThreadWrites& mainThreadWrites);

} // namespace PlugInState
