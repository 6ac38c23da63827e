// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/render/AudioFile.h"
#include "tools/render/AudioFileWriter.h"

#include "tests/tools/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <fstream>

namespace
{
// Tests reading and writing audio files for the render tool. AudioFileWriter::open names a
// destination, and writeAndCommit writes a float WAV that sndfile and AudioFile::read must read
// back unchanged. An uncommitted or failed write must leave the folder as it was: no temporary
// file remains and any earlier file stays intact. AudioFile::read must refuse missing and
// non-audio files, naming the path in its error.
AudioBuffer rampBuffer(int32_t channels, int32_t frames, int32_t rate)
{
    AudioBuffer buffer;
    buffer.sampleRate = rate;
    buffer.channels.assign(static_cast<size_t>(channels),
                           std::vector<float>(static_cast<size_t>(frames)));
    for (int32_t c = 0; c < channels; ++c)
        for (int32_t i = 0; i < frames; ++i)
            buffer.channels[static_cast<size_t>(c)][static_cast<size_t>(i)] =
                (c == 0 ? 1.0f : -1.0f) * static_cast<float>(i) / frames + 1.0e-7f;
    return buffer;
}

TEST(AudioFile, WritesFloatWavThatReadsBackBitExact)
{
    TemporaryFolder folder;
    const std::string path = folder.file("out.wav");
    const AudioBuffer written = rampBuffer(2, 1000, 44100);
    AudioFileWriter writer;
    std::string error;
    ASSERT_TRUE(writer.open(path, error)) << error;
    ASSERT_TRUE(writer.writeAndCommit(written, error)) << error;
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"out.wav"}); // no temporary left

    SF_INFO info{};
    // The header is checked with sndfile directly, independently of AudioFile::read.
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr);
    sf_close(file);
    EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.samplerate, 44100);

    AudioBuffer read;
    ASSERT_TRUE(AudioFile::read(path, read, error)) << error;
    EXPECT_EQ(read.sampleRate, 44100);
    // Vector equality needs every float sample to match bit for bit.
    EXPECT_EQ(read.channels, written.channels);
}

TEST(AudioFile, ReadsMonoAsOneChannel)
{
    TemporaryFolder folder;
    const std::string path = folder.file("mono.wav");
    AudioFileWriter writer;
    std::string error;
    ASSERT_TRUE(writer.open(path, error));
    ASSERT_TRUE(writer.writeAndCommit(rampBuffer(1, 64, 22050), error)) << error;
    AudioBuffer read;
    ASSERT_TRUE(AudioFile::read(path, read, error)) << error;
    EXPECT_EQ(read.channelCount(), 1);
    EXPECT_EQ(read.frameCount(), 64);
}

TEST(AudioFile, RejectsMissingAndNonAudioFiles)
{
    TemporaryFolder folder;
    const std::string text = folder.file("notes.wav");
    // The file has a .wav name but text content, so it must be refused by its content.
    std::ofstream(text) << "this is not a sound file\n";
    for (const std::string& path : {folder.file("missing.wav"), text})
    {
        AudioBuffer read;
        std::string error;
        EXPECT_FALSE(AudioFile::read(path, read, error)) << path;
        EXPECT_NE(error.find(path), std::string::npos) << error;
    }
}

TEST(AudioFileWriter, AnUncommittedWriteLeavesNothingBehind)
{
    TemporaryFolder folder;
    {
        AudioFileWriter writer;
        std::string error;
        ASSERT_TRUE(writer.open(folder.file("out.wav"), error)) << error;
    }
    EXPECT_TRUE(folder.entries().empty());
}

TEST(AudioFileWriter, AFailedWriteKeepsThePreviousFile)
{
    TemporaryFolder folder;
    const std::string path = folder.file("out.wav");
    std::ofstream(path) << "previous";
    AudioFileWriter writer;
    std::string error;
    ASSERT_TRUE(writer.open(path, error)) << error;
    AudioBuffer impossible = rampBuffer(2, 16, 48000);
    impossible.sampleRate = 0; // the sound-file library refuses this
    EXPECT_FALSE(writer.writeAndCommit(impossible, error));
    EXPECT_FALSE(error.empty());
    // Only the earlier file remains, and the next check shows its content unchanged.
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"out.wav"});
    std::string content;
    std::ifstream(path) >> content;
    EXPECT_EQ(content, "previous");
}

TEST(AudioFileWriter, RefusesUnwritableDestinations)
{
    TemporaryFolder folder;
    // A folder that does not exist and an empty file name must both fail at open and leave nothing
    // behind.
    for (const std::string& path : {folder.file("no-such-folder/out.wav"), folder.file("")})
    {
        AudioFileWriter writer;
        std::string error;
        EXPECT_FALSE(writer.open(path, error)) << path;
        EXPECT_FALSE(error.empty());
    }
    EXPECT_TRUE(folder.entries().empty());
}
} // namespace
