// SPDX-License-Identifier: GPL-3.0-or-later
// The built bundle through the LV2 tools of the Debian packages: the LV2 schemas' validator
// over its Turtle, and the command-line renderer against murmex-render.
#include "tools/render/AudioFile.h"
#include "tools/render/AudioFileWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

// Runs the command through the shell with stderr merged into stdout and reads the pipe until fread
// returns 0, so the text holds everything the tool printed; it is empty when popen fails.
std::string output(const std::string& command)
{
    std::string text;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return text;
    char buffer[4096];
    while (size_t count = fread(buffer, 1, sizeof buffer, pipe))
        text.append(buffer, count);
    pclose(pipe);
    return text;
}

// Wraps the text in single quotes so the shell passes a path with spaces as one word.
std::string quoted(const std::string& text)
{
    return "'" + text + "'";
}

// What a tool that loads the plug-in needs in a sanitized build: the sanitizer runtimes first,
// and no leak report for the tool's own allocations.
std::string toolEnvironment()
{
    // MURMEX_TOOL_PRELOAD is fixed at build time; when it is empty, nothing is prefixed and the
    // command runs as written. The trailing space lets the prefix sit directly before the command.
    const std::string preload = MURMEX_TOOL_PRELOAD;
    if (preload.empty())
        return "";
    return "LD_PRELOAD=" + quoted(preload) + " ASAN_OPTIONS=detect_leaks=0 ";
}

// A folder holding only the built bundle, for LV2_PATH.
class Lv2Tools : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The folder and its symlink to the bundle are created per test and removed in TearDown;
        // create_symlink throws if the link is already there.
        fs::create_directories(folder);
        fs::create_symlink(MURMEX_LV2_BUNDLE_DIR, folder / "MurmexDelay.lv2");
    }
    void TearDown() override { fs::remove_all(folder); }

    // The process id in the name keeps test processes running at the same time from sharing one
    // folder.
    const fs::path folder =
        fs::temp_directory_path() / ("murmex-lv2-tools-" + std::to_string(getpid()));
};

} // namespace

TEST_F(Lv2Tools, TheSchemaValidatorFindsNoErrors)
{
    std::string files;
    // Every .ttl file of the bundle becomes one quoted argument, so the validator sees all of them
    // in a single run.
    for (const auto& entry : fs::directory_iterator(MURMEX_LV2_BUNDLE_DIR))
    {
        if (entry.path().extension() == ".ttl")
            files += " " + quoted(entry.path().string());
    }
    const std::string report = output("lv2_validate" + files);
    // Success is judged only by the substring in the combined output; the whole report is printed
    // when it is missing.
    EXPECT_NE(report.find("Found 0 errors"), std::string::npos) << report;
}

// lv2apply sets control ports by symbol and gives the plug-in no features at all; murmex-render
// drives the plug-in object with one frame a block, as lv2apply does.
TEST_F(Lv2Tools, Lv2applyRendersWhatMurmexRenderRenders)
{
    struct Setting
    {
        const char* symbol;
        const char* name;
        double value;
        const char* text; // how murmex-render names the value
    };
    struct Case
    {
        const char* name;
        std::vector<Setting> settings;
    };
    const Case cases[] = {
        {"defaults", {}},
        {"times, feedback and filters",
         {{"delay_left", "Delay Left", 333, "333"},
          {"link_delay", "Link Delay", 0, "OFF"},
          {"delay_right", "Delay Right", 517, "517"},
          {"fb_left", "FB Left", 61.5, "61.5"},
          {"high_cut", "High Cut", 4321, "4321"},
          {"diffusion", "Diffusion", 30, "30"},
          {"input_gain", "Input Gain", -3.5, "-3.5"}}},
        {"enumerations and the modulation",
         {{"output_mode", "Output Mode", 2, "PINGPONG"},
          {"mod_power", "Mod Power", 1, "ON"},
          {"mod_effect", "Mod Effect", 4, "CHORUS"},
          {"lfo_wave", "LFO Wave", 1, "SINE"},
          {"mod_rate", "Mod Rate", 2.5, "2.5"}}},
        {"synced delays without a host tempo",
         {{"sync_left", "Sync Left", 1, "ON"},
          {"delay_l_synced", "Delay L Synced", 9, "9"},
          {"sync_right", "Sync Right", 1, "ON"},
          {"delay_r_synced", "Delay R Synced", 14, "14"}}},
    };

    // The input is 1.2 s of stereo, 52920 frames at 44100 Hz. Only the first quarter, 13230
    // frames, holds noise from a fixed-seed generator; the silent rest leaves room for the delay's
    // echoes, since --tail 0 keeps murmex-render from adding frames.
    const int32_t rate = 44100;
    AudioBuffer input;
    input.sampleRate = rate;
    input.channels.assign(2, std::vector<float>(static_cast<size_t>(rate * 1.2)));
    std::mt19937 random(17);
    std::uniform_real_distribution<float> sample(-0.5f, 0.5f);
    for (auto& channel : input.channels)
        for (size_t frame = 0; frame < channel.size() / 4; ++frame)
            channel[frame] = sample(random);
    const std::string inputPath = (folder / "in.wav").string();
    std::string error;
    AudioFileWriter writer;
    // writeAndCommit runs only when open succeeded; either failure leaves its message in error.
    ASSERT_TRUE(writer.open(inputPath, error) && writer.writeAndCommit(input, error)) << error;

    for (const Case& settings : cases)
    {
        // Both output paths are the same in every case and are deleted at the end of each pass.
        const std::string lv2Path = (folder / "lv2apply.wav").string();
        const std::string renderPath = (folder / "murmex-render.wav").string();
        std::string lv2apply = toolEnvironment() + "LV2_PATH=" + quoted(folder.string()) +
                               " lv2apply -i " + quoted(inputPath) + " -o " + quoted(lv2Path);
        std::string render = quoted(MURMEX_RENDER) + " --block 1 --tail 0 " + quoted(inputPath) +
                             " " + quoted(renderPath);
        for (const Setting& setting : settings.settings)
        {
            // lv2apply gets the number through std::to_string, e.g. 333 as "333.000000", while
            // murmex-render gets the text form, e.g. "Link Delay=OFF" for 0.
            lv2apply += std::string(" -c ") + setting.symbol + " " + std::to_string(setting.value);
            render += " --set " + quoted(std::string(setting.name) + "=" + setting.text);
        }
        // The plug-in URI goes last, after all the -c options.
        const std::string lv2applyReport = output(lv2apply + " urn:murmex:delay");
        const std::string renderReport = output(render);
        AudioBuffer throughLv2;
        AudioBuffer throughRender;
        ASSERT_TRUE(AudioFile::read(lv2Path, throughLv2, error))
            << settings.name << ": " << error << "\n"
            << lv2applyReport;
        ASSERT_TRUE(AudioFile::read(renderPath, throughRender, error))
            << settings.name << ": " << error << "\n"
            << renderReport;
        ASSERT_EQ(throughLv2.channelCount(), 2) << settings.name;
        // The frame counts must match before the sample loop, which indexes the reference by the
        // lv2apply file's length.
        ASSERT_EQ(throughLv2.frameCount(), throughRender.frameCount()) << settings.name;
        float loudest = 0.0f;
        for (int channel = 0; channel < 2; ++channel)
        {
            const auto& lv2 = throughLv2.channels[static_cast<size_t>(channel)];
            const auto& reference = throughRender.channels[static_cast<size_t>(channel)];
            for (size_t frame = 0; frame < lv2.size(); ++frame)
            {
                // Samples must agree within 1e-6.
                ASSERT_NEAR(lv2[frame], reference[frame], 1e-6f)
                    << settings.name << ", channel " << channel << ", frame " << frame;
                loudest = std::max(loudest, std::fabs(lv2[frame]));
            }
        }
        // Guards against both tools producing silence, which would match trivially.
        EXPECT_GT(loudest, 0.05f) << settings.name;
        fs::remove(lv2Path);
        fs::remove(renderPath);
    }
}
