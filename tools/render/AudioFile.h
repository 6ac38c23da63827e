// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tools/render/AudioBuffer.h"

#include <string>

// Reads any audio file the sound-file library knows into memory as float samples.
class AudioFile
{
public:
    static bool read(const std::string& path, AudioBuffer& buffer, std::string& error);
};
