// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pluginterfaces/base/ibstream.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace VST3Binding
{

// Moves the host state record's bytes between the host's stream and memory, so that the record
// itself is read and written without any host types.
class HostStateStream
{
public:
    // Up to maxBytes from the stream's current position; fewer when the stream ends first.
    static std::vector<uint8_t> readUpTo(Steinberg::IBStream& stream, size_t maxBytes);

    // True when every byte was written.
    static bool writeAll(Steinberg::IBStream& stream, std::span<const uint8_t> bytes);
};

} // namespace VST3Binding
