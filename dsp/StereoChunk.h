// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace ZarnikCore
{

// A short stretch of stereo samples that the engine carries from stage to stage, so that each
// stage runs as one tight loop instead of every stage running once per frame.
struct StereoChunk
{
    static constexpr int32_t capacity = 64;

    alignas(16) double left[capacity] = {};
    alignas(16) double right[capacity] = {};
};

} // namespace ZarnikCore
