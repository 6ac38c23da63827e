// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/render/AudioFile.h"

#include <sndfile.h>

#include <memory>

namespace
{
// Lets unique_ptr close the sound file, so every return below releases the handle.
struct SoundFileCloser
{
    void operator()(SNDFILE* file) const { sf_close(file); }
};
} // namespace

bool AudioFile::read(const std::string& path, AudioBuffer& buffer, std::string& error)
{
    SF_INFO info{};
    std::unique_ptr<SNDFILE, SoundFileCloser> file(sf_open(path.c_str(), SFM_READ, &info));
    if (!file)
    {
        // With no handle to ask, sf_strerror(nullptr) reports why the last open failed.
        error = "cannot read audio file \"" + path + "\": " + sf_strerror(nullptr);
        return false;
    }
    if (info.channels < 1 || info.samplerate <= 0)
    {
        error = "\"" + path + "\" holds no usable audio";
        return false;
    }
    // Holds frames × channels samples in file order: frame f of channel c sits at f × channels +
    // c, so stereo frame 3 is at 6 (left) and 7 (right).
    std::vector<float> interleaved(static_cast<size_t>(info.frames) *
                                   static_cast<size_t>(info.channels));
    const sf_count_t framesRead = sf_readf_float(file.get(), interleaved.data(), info.frames);
    // A short read is an error, and the buffer is left untouched on every failure because it is
    // only written below.
    if (framesRead != info.frames)
    {
        error = "\"" + path + "\" ends early or is damaged: " + sf_strerror(file.get());
        return false;
    }
    buffer.sampleRate = info.samplerate;
    // Splits the interleaved samples into one equal-length vector per channel, replacing whatever
    // the buffer held.
    buffer.channels.assign(static_cast<size_t>(info.channels),
                           std::vector<float>(static_cast<size_t>(info.frames)));
    for (size_t frame = 0; frame < static_cast<size_t>(info.frames); ++frame)
        for (size_t channel = 0; channel < buffer.channels.size(); ++channel)
            buffer.channels[channel][frame] = interleaved[frame * buffer.channels.size() + channel];
    return true;
}
