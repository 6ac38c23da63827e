// SPDX-License-Identifier: GPL-3.0-or-later
// murmex-render run as a program, the way users and scripts run it.
#include "tools/render/AudioFile.h"
#include "tools/render/AudioFileWriter.h"

#include "tests/tools/ProgramRun.h"
#include "tests/tools/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace
{
// Reads a whole file into a string. It is used to compare rendered files and saved presets byte
// for byte.
std::string readText(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Each test gets its own TemporaryFolder and runs the built murmex-render through the shell.
class RenderCommandLine : public testing::Test
{
protected:
    static ProgramRun run(const std::vector<std::string>& arguments)
    {
        return ProgramRun::run(MURMEX_RENDER_PATH, arguments);
    }

    // Uses EXPECT rather than ASSERT, because googletest allows ASSERT only in functions that
    // return void. A file that cannot be read is recorded as a failure, and whatever buffer is
    // there is returned anyway.
    static AudioBuffer readAudio(const std::string& path)
    {
        AudioBuffer buffer;
        std::string error;
        EXPECT_TRUE(AudioFile::read(path, buffer, error)) << error;
        return buffer;
    }

    // Returns the first index at or after from whose magnitude exceeds 1e-4, or -1 if there is
    // none. The threshold lets tiny rounding leftovers count as silence.
    static int64_t firstSoundingFrame(const std::vector<float>& channel, size_t from = 0)
    {
        for (size_t i = from; i < channel.size(); ++i)
            if (std::fabs(channel[i]) > 1e-4f)
                return static_cast<int64_t>(i);
        return -1;
    }

    TemporaryFolder folder;
};

// A 0.2 s impulse at the default 48 kHz with no tail gives 9600 frames. With a 100 ms left delay
// and the mix fully wet, the dry click is silent, so the first sound is the echo at frame 4800, at
// full level.
TEST_F(RenderCommandLine, ImpulseEchoesAfterTheLeftDelay)
{
    const std::string out = folder.file("echo.wav");
    const auto result = run({"--gen", "impulse", "--seconds", "0.2", "--tail", "0", "--set",
                             "Delay Left=100", "--set", "Dry / Wet=100", out});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // A successful render writes nothing to stderr.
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
    // Only the output file may remain, with no temporary or partial files beside it.
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"echo.wav"});
}

// Renders are compared with cmp: the same settings write the same file, whenever they run.
TEST_F(RenderCommandLine, TheSameRenderWritesTheSameBytes)
{
    // No seed is passed, so the two files can only match if the generated noise repeats from run
    // to run.
    const std::vector<std::string> settings{"--gen", "noise", "--seconds",
                                            "0.1",   "--set", "Delay Left=30"};
    std::vector<std::string> files;
    for (const std::string name : {"first.wav", "second.wav"})
    {
        // The wait of more than a second means a timestamp stored in the file would differ between
        // the two files. Equal bytes therefore show that none is stored.
        if (!files.empty()) // the file time has a resolution of seconds
            std::this_thread::sleep_for(std::chrono::milliseconds(1100));
        files.push_back(folder.file(name));
        std::vector<std::string> arguments = settings;
        arguments.push_back(files.back());
        ASSERT_EQ(run(arguments).exitCode, 0);
    }
    const std::string first = readText(files[0]);
    // The bound is 384000 bytes, one second of two float channels at 48 kHz. The file holds far
    // more than the 0.1 s of input, so the tail is rendered as well.
    EXPECT_GT(first.size(), 2 * sizeof(float) * 48000u);
    EXPECT_EQ(first, readText(files[1]));
    // The file must have no PEAK chunk. That chunk of float WAV files carries a timestamp, which
    // would break the byte comparison.
    EXPECT_EQ(first.find("PEAK"), std::string::npos);
}

// 4410 frames at 44100 Hz is 0.1 s, and the 0.1 s tail adds 4410 more. The 50 ms echo lands at
// frame 2205. The output keeps the 44.1 kHz rate of the input, and its two channels are identical.
TEST_F(RenderCommandLine, MonoInputFeedsBothChannelsAtItsRate)
{
    AudioBuffer mono;
    mono.sampleRate = 44100;
    mono.channels.assign(1, std::vector<float>(4410, 0.0f));
    mono.channels[0][0] = 1.0f;
    const std::string in = folder.file("mono.wav");
    AudioFileWriter writer;
    std::string error;
    // The write is tried only if open succeeded, and either step fills error when it fails.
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

// At 120 BPM a quarter note lasts 0.5 s, which is 24000 frames at 48 kHz. "3/1" is three whole
// notes, twelve beats or 6 s, which is 288000 frames. The bare number 12 is taken as a step and is
// expected on the same frame as "1/4".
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
        // Every case overwrites the same output file.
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

// --list-params prints one line per control. The checked rows are ones where the position and the
// id differ, such as position 20 with id 22, and ones that show note labels, items or a switch.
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
    // Positions index the printed lines, not the ids. The line at position 34 has id 48, and the
    // last line, 35, has id 47.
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

// Every failure must exit non-zero with exactly one line on stderr that names the problem. That
// covers bad settings, unreadable inputs, unwritable outputs and bad options. Nothing may be
// printed on stdout, and no output or leftover may be written. The folder must hold only the text
// file made here.
TEST_F(RenderCommandLine, BadInputFailsWithOneLineAndNoOutput)
{
    // A .wav name over plain text, so the input is judged by its content and not by its name.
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
        // For the --set cases the fourth argument is the setting text. Cases with three or fewer
        // arguments are labelled by their first argument, which is the input path for the file
        // cases.
        const std::string label = c.arguments[c.arguments.size() > 3 ? 3 : 0];
        EXPECT_NE(result.exitCode, 0) << label;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_NE(result.err.find(c.messagePart), std::string::npos) << result.err;
        EXPECT_TRUE(result.out.empty()) << result.out;
        EXPECT_EQ(folder.entries(), std::vector<std::string>{"text.wav"}) << label;
    }
}

// A 50 ms burst of noise gives echoes every 375 ms on the left. The right channel is unlinked and
// echoes every 500 ms, with 45% feedback shared through Link FB. --summary prints the echo times
// of each channel and a peak line for the input and the output on stdout.
TEST_F(RenderCommandLine, SummaryOfTheDemoListsTheEchoes)
{
    const std::string out = folder.file("demo.wav");
    const auto result =
        run({"--gen",      "noise",           "--seconds",      "0.05",       "--tail",
             "3",          "--set",           "Delay Left=375", "--set",      "Link Delay=OFF",
             "--set",      "Delay Right=500", "--set",          "FB Left=45", "--set",
             "Link FB=ON", "--set",           "Dry / Wet=50",   "--summary",  out});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Reads the numbers after "  L:" or "  R:" up to the end of that line. The offset line + 5
    // skips the newline, the two spaces, the letter and the colon.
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
    // Eight left echoes would start within the 3.05 s render, yet exactly six are expected.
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

// Compares a render made with --set options against a render made from a preset saved with the
// same options. savedText keeps the text of the preset file so tests can check its format.
class RenderPresetRoundTrip : public RenderCommandLine
{
protected:
    // Renders noise once with the settings on the command line and once from a preset saved
    // from them; returns the largest sample difference between the two.
    float renderBothWays(const std::vector<std::string>& settings)
    {
        const std::string preset = folder.file("Saved.txt");
        // An author and a description are always given. A later test shows that a preset file
        // without them cannot be loaded.
        std::vector<std::string> save{"--save-preset", preset,          "--author",
                                      "Ann",           "--description", "Warm tape"};
        save.insert(save.end(), settings.begin(), settings.end());
        // These are EXPECTs because the helper returns a value, and googletest allows ASSERT only
        // in functions that return void.
        EXPECT_EQ(run(save).exitCode, 0);
        savedText = readText(preset);

        const std::vector<std::string> signal{"--gen", "noise", "--seconds", "0.3", "--tail", "1"};
        std::vector<std::string> direct = signal;
        direct.insert(direct.end(), settings.begin(), settings.end());
        direct.push_back(folder.file("direct.wav"));
        std::vector<std::string> fromPreset = signal;
        fromPreset.insert(fromPreset.end(), {"--preset", preset, folder.file("preset.wav")});
        EXPECT_EQ(run(direct).exitCode, 0);
        EXPECT_EQ(run(fromPreset).exitCode, 0);

        return largestDifference(readAudio(folder.file("direct.wav")),
                                 readAudio(folder.file("preset.wav")));
    }

    // Records a failure if the channel counts or lengths differ, then compares only the samples
    // both buffers share. It returns the largest absolute difference, and 0 means the shared
    // samples are identical.
    static float largestDifference(const AudioBuffer& a, const AudioBuffer& b)
    {
        EXPECT_EQ(a.channels.size(), b.channels.size());
        float largest = 0.0f;
        for (size_t c = 0; c < std::min(a.channels.size(), b.channels.size()); ++c)
        {
            EXPECT_EQ(a.channels[c].size(), b.channels[c].size());
            for (size_t i = 0; i < std::min(a.channels[c].size(), b.channels[c].size()); ++i)
                largest = std::max(largest, std::fabs(a.channels[c][i] - b.channels[c][i]));
        }
        return largest;
    }

    std::string savedText;
};

TEST_F(RenderPresetRoundTrip, WholeNumberSettingsComeBackAsTheyWere)
{
    const float difference = renderBothWays(
        {"--set", "Delay Left=375", "--set", "Link Delay=OFF", "--set", "Delay Right=500", "--set",
         "Mod Power=ON", "--set", "Mod Effect=PHASER", "--set", "Mod Cutoff=2500", "--set",
         "Output Mode=PINGPONG", "--set", "Diffusion=40"});
    // The whole numbers return exactly; the float controls left at their defaults (feedback,
    // modulation rate) return to six significant digits.
    EXPECT_LT(difference, 1e-4f);
    // rfind with a start of 0 can only match at the start, so this checks the file begins with
    // these lines. Lines end in CR LF. Delay Left 375 on its 0 to 2000 range is stored normalized
    // as 375 / 2000 = 0.1875.
    EXPECT_EQ(savedText.rfind("Author:Ann\r\nDescription:Warm tape\r\nDelay Left:0:0.1875\r\n", 0),
              0u)
        << savedText;
    // 38 newlines are expected: the author line, the description line and one line for each of the
    // 36 controls.
    EXPECT_EQ(std::count(savedText.begin(), savedText.end(), '\n'), 38);
}

TEST_F(RenderPresetRoundTrip, FractionalSettingsComeBackWithinTheFilePrecision)
{
    // Six significant digits per value, and the volt/octave curve's approximate inverse
    // (0.7 Hz comes back as 0.6999 Hz), leave differences far below hearing.
    const float difference =
        renderBothWays({"--set", "Input Gain=-3.5", "--set", "Mod Power=ON", "--set",
                        "Mod Effect=PHASER", "--set", "Mod Rate=0.7", "--set", "Dry / Wet=33.3"});
    // Some difference must remain, which shows the fractional values really change on their way
    // through the file.
    EXPECT_GT(difference, 0.0f);
    EXPECT_LT(difference, 2e-3f) << "about -54 dBFS at worst";
}

// The preset sets 50 ms and the later --set sets 100 ms. The first sound at frame 4800, which is
// 100 ms at 48 kHz, shows that --set wins. Dry / Wet at 100 from the preset keeps the dry click
// silent.
TEST_F(RenderCommandLine, SetValuesOverrideThePreset)
{
    const std::string preset = folder.file("Short.txt");
    ASSERT_EQ(
        run({"--save-preset", preset, "--set", "Delay Left=50", "--set", "Dry / Wet=100"}).exitCode,
        0);
    const std::string out = folder.file("out.wav");
    ASSERT_EQ(run({"--gen", "impulse", "--seconds", "0.2", "--tail", "0", "--preset", preset,
                   "--set", "Delay Left=100", out})
                  .exitCode,
              0);
    EXPECT_EQ(firstSoundingFrame(readAudio(out).channels[0]), 4800);
}

// A missing file, a missing author or a missing description each stop the render with one line
// naming the cause, and no output is written. --author given without --save-preset is refused as
// well.
TEST_F(RenderCommandLine, UnusablePresetFilesFailWithTheirMessage)
{
    const std::string noAuthor = folder.file("no-author.txt");
    // These files end their lines in CR LF, as saved presets do.
    std::ofstream(noAuthor) << "Description:x\r\nDelay Left:0:1\r\n";
    const std::string noDescription = folder.file("no-description.txt");
    std::ofstream(noDescription) << "Author:x\r\nNotes:y\r\n";
    const std::string out = folder.file("out.wav");
    const std::vector<std::pair<std::string, std::string>> cases{
        {folder.file("absent.txt"), "Unable to open this preset file."},
        {noAuthor, "Unable to open this preset file. Missing preset author."},
        {noDescription, "Unable to open this preset file. Missing preset description."},
    };
    for (const auto& [path, message] : cases)
    {
        const auto result = run({"--gen", "impulse", "--preset", path, out});
        EXPECT_NE(result.exitCode, 0) << path;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_NE(result.err.find(message), std::string::npos) << result.err;
        EXPECT_FALSE(std::filesystem::exists(out));
    }
    const auto orphan = run({"--gen", "impulse", "--author", "Ann", out});
    EXPECT_NE(orphan.exitCode, 0);
    EXPECT_NE(orphan.err.find("--save-preset"), std::string::npos) << orphan.err;
}

// The same save and render are run with and without --plugin pointing at the built bundle. The two
// saved presets must match byte for byte, and renders from the same preset must match sample for
// sample.
TEST_F(RenderPresetRoundTrip, TheBundleSavesAndLoadsPresetsLikeThePlugInObject)
{
    const std::vector<std::string> settings{"--set",        "Delay Left=250", "--set",
                                            "Mod Power=ON", "--set",          "Mod Effect=CHORUS",
                                            "--set",        "Input Gain=2.5"};
    std::vector<std::string> direct{"--save-preset", folder.file("direct.txt")};
    direct.insert(direct.end(), settings.begin(), settings.end());
    std::vector<std::string> bundle{"--plugin", MURMEX_BUNDLE_DIR, "--save-preset",
                                    folder.file("bundle.txt")};
    bundle.insert(bundle.end(), settings.begin(), settings.end());
    ASSERT_EQ(run(direct).exitCode, 0);
    const auto saved = run(bundle);
    ASSERT_EQ(saved.exitCode, 0) << saved.err;
    EXPECT_EQ(readText(folder.file("bundle.txt")), readText(folder.file("direct.txt")));

    const std::vector<std::string> render{
        "--gen",  "noise", "--seconds", "0.2",
        "--tail", "0.5",   "--preset",  folder.file("direct.txt")};
    std::vector<std::string> throughBundle{"--plugin", MURMEX_BUNDLE_DIR};
    throughBundle.insert(throughBundle.end(), render.begin(), render.end());
    throughBundle.push_back(folder.file("bundle.wav"));
    std::vector<std::string> throughObject = render;
    throughObject.push_back(folder.file("object.wav"));
    ASSERT_EQ(run(throughBundle).exitCode, 0);
    ASSERT_EQ(run(throughObject).exitCode, 0);
    EXPECT_EQ(largestDifference(readAudio(folder.file("bundle.wav")),
                                readAudio(folder.file("object.wav"))),
              0.0f);
}
