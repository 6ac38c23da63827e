// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tools/render/AudioBuffer.h"

#include <string>

// Writes a 32-bit float WAV file so that the destination never holds a partial file: the
// samples go to a temporary file in the destination's folder, which replaces the
// destination only on commit. Without a commit the temporary file is removed.
class AudioFileWriter
{
public:
    AudioFileWriter() = default;
    AudioFileWriter(const AudioFileWriter&) = delete;
    AudioFileWriter& operator=(const AudioFileWriter&) = delete;
    ~AudioFileWriter();

    // Checks the destination and creates the temporary file; call before a long render so
    // that an unwritable destination is reported at once.
    bool open(const std::string& destinationPath, std::string& error);
    bool writeAndCommit(const AudioBuffer& buffer, std::string& error);

private:
    void discard();

    std::string destination;
    std::string temporary;
};
