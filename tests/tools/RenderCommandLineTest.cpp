// SPDX-License-Identifier: GPL-3.0-or-later
// murmex-render run as a program, the way users and scripts run it.
#include "tools/render/AudioFile.h"
#include "tools/render/AudioFileWriter.h"

#include "tests/tools/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace
{
struct RunResult
{
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string quotedForShell(const std::string& argument)
{
    std::string quoted = "'";
    for (const char c : argument)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string readText(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class RenderCommandLine : public testing::Test
{
protected:
    RunResult run(const std::vector<std::string>& arguments) const
    {
        std::string command = quotedForShell(MURMEX_RENDER_PATH);
        for (const auto& argument : arguments)
            command += " " + quotedForShell(argument);
        const std::string outPath = logs.file("stdout.txt");
        const std::string errPath = logs.file("stderr.txt");
        command += " >" + quotedForShell(outPath) + " 2>" + quotedForShell(errPath);
        const int status = std::system(command.c_str());
        RunResult result;
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.out = readText(outPath);
        result.err = readText(errPath);
        return result;
    }

    static AudioBuffer readAudio(const std::string& path)
    {
        AudioBuffer buffer;
        std::string error;
        EXPECT_TRUE(AudioFile::read(path, buffer, error)) << error;
        return buffer;
    }

    static int64_t firstSoundingFrame(const std::vector<float>& channel, size_t from = 0)
    {
        for (size_t i = from; i < channel.size(); ++i)
            if (std::fabs(channel[i]) > 1e-4f)
                return static_cast<int64_t>(i);
        return -1;
    }

    TemporaryFolder folder;
    TemporaryFolder logs;
};

TEST_F(RenderCommandLine, ImpulseEchoesAfterTheLeftDelay)
{
    const std::string out = folder.file("echo.wav");
    const auto result = run({"--gen", "impulse", "--seconds", "0.2", "--tail", "0", "--set",
                             "Delay Left=100", "--set", "Dry / Wet=100", out});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(result.err.empty()) << result.err;

    SF_INFO info{};
    SNDFILE* file = sf_open(out.c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr);
    sf_close(file);
    EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.samplerate, 48000);
    EXPECT_EQ(info.frames, 9600);

    const AudioBuffer rendered = readAudio(out);
    for (const auto& channel : rendered.channels) // "Link Delay" is on by default
    {
        ASSERT_EQ(firstSoundingFrame(channel), 4800);
        EXPECT_NEAR(channel[4800], 1.0f, 1e-3f);
    }
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"echo.wav"});
}

TEST_F(RenderCommandLine, MonoInputFeedsBothChannelsAtItsRate)
{
    AudioBuffer mono;
    mono.sampleRate = 44100;
    mono.channels.assign(1, std::vector<float>(4410, 0.0f));
    mono.channels[0][0] = 1.0f;
    const std::string in = folder.file("mono.wav");
    AudioFileWriter writer;
    std::string error;
    ASSERT_TRUE(writer.open(in, error) && writer.writeAndCommit(mono, error)) << error;

    const std::string out = folder.file("out.wav");
    const auto result =
        run({"--set", "Delay Left=50", "--set", "Dry / Wet=100", "--tail", "0.1", in, out});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const AudioBuffer rendered = readAudio(out);
    EXPECT_EQ(rendered.sampleRate, 44100);
    ASSERT_EQ(rendered.channelCount(), 2);
    EXPECT_EQ(rendered.frameCount(), 4410 + 4410);
    EXPECT_EQ(firstSoundingFrame(rendered.channels[0]), 2205);
    EXPECT_EQ(rendered.channels[0], rendered.channels[1]);
}

TEST_F(RenderCommandLine, TempoReachesSyncedDelays)
{
    struct Case
    {
        const char* noteValue;
        int64_t echoFrame; // at 120 BPM and 48 kHz
    };
    // "3/1" is longer than the plug-in allows at its default 60 BPM; at 120 BPM it is 6 s
    // and must not have been limited before the tempo arrived.
    for (const Case& c : {Case{"1/4", 24000}, Case{"12", 24000}, Case{"3/1", 288000}})
    {
        const std::string out = folder.file("synced.wav");
        const auto result =
            run({"--gen", "impulse", "--seconds", "6.5", "--tail", "0", "--tempo", "120", "--set",
                 "Sync Left=ON", "--set", std::string("Delay L Synced=") + c.noteValue, "--set",
                 "Dry / Wet=100", out});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const AudioBuffer rendered = readAudio(out);
        EXPECT_EQ(firstSoundingFrame(rendered.channels[0]), c.echoFrame) << c.noteValue;
    }
}

TEST_F(RenderCommandLine, ListsTheThirtySixControls)
{
    const auto result = run({"--list-params"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::istringstream lines(result.out);
    std::vector<std::string> listed;
    for (std::string line; std::getline(lines, line);)
        listed.push_back(line);
    ASSERT_EQ(listed.size(), 36u) << result.out;
    struct Row
    {
        size_t position;
        std::vector<const char*> parts;
    };
    const Row rows[] = {
        {0, {"  0  id 0 ", "Delay Left", "Msec", "int", "0 to 2000", "default 1000"}},
        {3, {"id 3 ", "Output Mode", "enum", "NORMAL|MIDSIDE|PINGPONG", "default NORMAL"}},
        {20, {"id 22 ", "Delay L Synced", "0 to 29 (1/64 to 4/1T)", "default 4 (1/32.)"}},
        {29, {"id 37 ", "Input Gain", "-12 to 12", "default 0"}},
        {34, {"id 48 ", "Mod Power", "switch", "OFF|ON", "default OFF"}},
        {35, {" 35  id 47 ", "Power", "switch", "default ON"}},
    };
    for (const auto& row : rows)
        for (const char* part : row.parts)
            EXPECT_NE(listed[row.position].find(part), std::string::npos)
                << listed[row.position] << " lacks " << part;
}

TEST_F(RenderCommandLine, BadInputFailsWithOneLineAndNoOutput)
{
    const std::string text = folder.file("text.wav");
    std::ofstream(text) << "not audio\n";
    const std::string out = folder.file("out.wav");
    struct Case
    {
        std::vector<std::string> arguments;
        const char* messagePart;
    };
    const std::vector<Case> cases{
        {{"--gen", "impulse", "--set", "Delay Lft=100", out}, "did you mean \"Delay Left\""},
        {{"--gen", "impulse", "--set", "Delay Left=soon", out}, "needs a number"},
        {{"--gen", "impulse", "--set", "Output Mode=SIDEWAYS", out}, "PINGPONG"},
        {{"--gen", "impulse", "--set", "Delay Left=2001", out}, "from 0 to 2000"},
        {{"--gen", "impulse", "--set", "Sync Left=MAYBE", out}, "OFF or ON"},
        {{folder.file("missing.wav"), out}, "missing.wav"},
        {{text, out}, "text.wav"},
        {{"--gen", "impulse", folder.file("no-such-folder/out.wav")}, "no-such-folder"},
        {{"--gen", "impulse", folder.file("")}, "cannot write"},
        {{"--gen", "impulse", "--block", "0", out}, "--block"},
        {{"--gen", "impulse", "--shout", out}, "--shout"},
        {{"--gen", "impulse"}, "output file"},
    };
    for (const auto& c : cases)
    {
        const auto result = run(c.arguments);
        const std::string label = c.arguments[c.arguments.size() > 3 ? 3 : 0];
        EXPECT_NE(result.exitCode, 0) << label;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_NE(result.err.find(c.messagePart), std::string::npos) << result.err;
        EXPECT_TRUE(result.out.empty()) << result.out;
        EXPECT_EQ(folder.entries(), std::vector<std::string>{"text.wav"}) << label;
    }
}

TEST_F(RenderCommandLine, SummaryOfTheDemoListsTheEchoes)
{
    const std::string out = folder.file("demo.wav");
    const auto result =
        run({"--gen",      "noise",           "--seconds",      "0.05",       "--tail",
             "3",          "--set",           "Delay Left=375", "--set",      "Link Delay=OFF",
             "--set",      "Delay Right=500", "--set",          "FB Left=45", "--set",
             "Link FB=ON", "--set",           "Dry / Wet=50",   "--summary",  out});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    auto echoesOf = [&](const std::string& channel)
    {
        std::vector<double> times;
        const auto line = result.out.find("\n  " + channel + ":");
        EXPECT_NE(line, std::string::npos) << result.out;
        std::istringstream numbers(
            result.out.substr(line + 5, result.out.find('\n', line + 1) - line - 5));
        for (double ms; numbers >> ms;)
            times.push_back(ms);
        return times;
    };
    const auto left = echoesOf("L");
    const auto right = echoesOf("R");
    ASSERT_EQ(left.size(), 6u) << result.out;
    ASSERT_EQ(right.size(), 6u) << result.out; // the sixth starts 50 ms before the end
    for (size_t i = 0; i < left.size(); ++i)
        EXPECT_NEAR(left[i], 375.0 * (i + 1), 0.5) << result.out;
    for (size_t i = 0; i < right.size(); ++i)
        EXPECT_NEAR(right[i], 500.0 * (i + 1), 0.5) << result.out;
    EXPECT_NE(result.out.find("input   L: peak"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("output  L: peak"), std::string::npos) << result.out;
}
} // namespace
