// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/render/AudioFileWriter.h"

#include <sndfile.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Reads errno, so it must run right after the failing call, before anything else can change it.
std::string systemError()
{
    return std::strerror(errno);
}

// A path that cannot be stat'ed counts as not a directory.
bool isDirectory(const std::string& path)
{
    struct stat status
    {
    };
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}
} // namespace

// An open writer that was never committed leaves no temporary file behind.
AudioFileWriter::~AudioFileWriter()
{
    discard();
}

// Removes only the temporary, never the destination; clearing the name makes later calls do
// nothing.
void AudioFileWriter::discard()
{
    if (!temporary.empty())
        std::remove(temporary.c_str());
    temporary.clear();
}

bool AudioFileWriter::open(const std::string& destinationPath, std::string& error)
{
    discard();
    if (destinationPath.empty() || isDirectory(destinationPath))
    {
        error = "cannot write \"" + destinationPath + "\": not a file name";
        return false;
    }
    // mkstemp fills in the X's in place; the file sits beside the destination so the final rename
    // stays in one folder.
    std::string pattern = destinationPath + ".partial-XXXXXX";
    const int descriptor = mkstemp(pattern.data());
    if (descriptor < 0)
    {
        error = "cannot write \"" + destinationPath + "\": " + systemError();
        return false;
    }
    // Only the name is kept; the library reopens the file by that name when writing.
    close(descriptor);
    destination = destinationPath;
    temporary = pattern;
    return true;
}

bool AudioFileWriter::writeAndCommit(const AudioBuffer& buffer, std::string& error)
{
    // After a commit or a failure the temporary is gone, so each successful open allows one write.
    if (temporary.empty())
    {
        error = "no output file is open";
        return false;
    }
    SF_INFO info{};
    info.samplerate = buffer.sampleRate;
    info.channels = buffer.channelCount();
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(temporary.c_str(), SFM_WRITE, &info);
    if (file == nullptr)
    {
        error = "cannot write \"" + destination + "\": " + sf_strerror(nullptr);
        discard();
        return false;
    }
    // The PEAK chunk would carry the time of writing: without it the same render gives the
    // same file, byte for byte.
    sf_command(file, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
    const auto frames = buffer.frameCount();
    std::vector<float> interleaved(static_cast<size_t>(frames * info.channels));
    for (int64_t frame = 0; frame < frames; ++frame)
        for (int32_t channel = 0; channel < info.channels; ++channel)
            interleaved[static_cast<size_t>(frame * info.channels + channel)] =
                buffer.channels[static_cast<size_t>(channel)][static_cast<size_t>(frame)];
    const bool written = sf_writef_float(file, interleaved.data(), frames) == frames;
    // Taken before closing, because the handle is no longer valid after sf_close.
    const std::string writeError = sf_strerror(file);
    const bool closed = sf_close(file) == 0;
    if (!written || !closed)
    {
        error = "cannot write \"" + destination + "\": " + writeError;
        discard();
        return false;
    }
    // mkstemp creates the file readable by its owner only; give it the usual permissions.
    const mode_t mask = umask(0);
    umask(mask);
    chmod(temporary.c_str(), 0666 & ~mask);
    if (std::rename(temporary.c_str(), destination.c_str()) != 0)
    {
        error = "cannot write \"" + destination + "\": " + systemError();
        discard();
        return false;
    }
    // Cleared so the destructor does not remove the file, which now has the destination's name.
    temporary.clear();
    return true;
}
