// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tools/render/AudioBuffer.h"

#include <cstddef>
#include <string>

// The one-screen report of --summary: levels of input and output per channel and the
// first echo onsets per channel.
class RenderSummary
{
public:
    static std::string format(const AudioBuffer& input, const AudioBuffer& output);

    static constexpr size_t echoesShown = 6;
};
