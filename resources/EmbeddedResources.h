// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// One file compiled into the library: its resource name (e.g. "PURPLE_BUTTONAB.PNG") and
// its bytes [begin, end).
struct EmbeddedResource
{
    const char* name;
    const uint8_t* begin;
    const uint8_t* end;
};

// The skin images built into the library, looked up by resource name.
class EmbeddedResources
{
public:
    // The bytes of the named resource; empty when the library holds no such resource.
    static std::span<const uint8_t> find(std::string_view resourceName);
    // Every resource, sorted by name.
    static std::span<const EmbeddedResource> all();
};
