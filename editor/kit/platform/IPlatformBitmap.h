// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/CColor.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Kit::Platform
{

// Pixels owned by a back end. Reading pixels and encoding PNG serve tests, contact
// sheets and snapshots; drawing goes through IPlatformGraphics.
class IPlatformBitmap
{
public:
    virtual ~IPlatformBitmap() = default;
    virtual int32_t getWidth() const = 0;
    virtual int32_t getHeight() const = 0;
    virtual CColor getPixel(int32_t x, int32_t y) const = 0;
    virtual bool encodePng(std::vector<uint8_t>& png) const = 0;
    virtual bool savePng(const std::string& path) const = 0;
};

} // namespace Kit::Platform
