// SPDX-License-Identifier: GPL-3.0-or-later
// murmex-render through the built .clap and through the built .vst3 bundle: the same settings,
// tempo and input give the same samples, and the state one writes loads in the other.
#include "tools/render/ClapPluginRenderer.h"
#include "tools/render/Vst3BundleRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace
{

// Sample rate for every render; renderNoise makes kRate * 2 = 96000 frames, two seconds.
constexpr int32_t kRate = 48000;
// Largest block handed to process and the maxBlockFrames of each setup; 96000 / 512 = 187.5, so
// the last block is 256 frames.
constexpr int32_t kBlock = 512;

using Settings = std::vector<std::pair<std::string, double>>;

// Settings that reach every kind of control: whole numbers, fractions, lists and switches. A
// logarithmic control is left out: a VST3 host hands it over as a normalized value through the
// control's curve, which rounds the plain value, while a CLAP host hands over the plain value.
const Settings kSettings{
    {"Delay Left", 333.0},   {"Link Delay", 0.0},     {"Delay Right", 517.0}, {"FB Left", 61.5},
    {"High Cut", 4321.0},    {"Diffusion", 30.0},     {"Output Mode", 2.0},   {"Mod Power", 1.0},
    {"Mod Effect", 4.0},     {"Mod Intensity", 40.0}, {"Mod Depth", 70.0},    {"Sync Right", 1.0},
    {"Delay R Synced", 9.0}, {"Ducking", 20.0},       {"Overdrive", 15.0},
};

// Looks up each setting by name in the renderer's own control list and records that control's
// position with the plain value. A missing name fails the test but is skipped, so the remaining
// settings still apply. With an empty list the setup carries no control values and the renderer
// keeps whatever state it already holds.
RenderSetup setupFor(const Renderer& renderer, const Settings& settings = kSettings)
{
    RenderSetup setup;
    setup.sampleRate = kRate;
    setup.maxBlockFrames = kBlock;
    // Both formats get the same tempo, so the comparison also covers tempo handling.
    setup.tempoBpm = 97.0;
    const std::vector<ControlDescription> controls = renderer.describeControls();
    for (const auto& [name, value] : settings)
    {
        const auto control = std::find_if(controls.begin(), controls.end(),
                                          [&](const auto& c) { return c.name == name; });
        EXPECT_NE(control, controls.end()) << name;
        if (control != controls.end())
            setup.controlValues.push_back({control->position, value});
    }
    return setup;
}

// Feeds two seconds of stereo input and returns left then right in one vector of 192000 floats, so
// a single comparison checks both channels. The generator is seeded with 3 on each call, so every
// renderer gets identical input regardless of call order.
std::vector<float> renderNoise(Renderer& renderer)
{
    const size_t frames = kRate * 2;
    std::mt19937 random(3);
    std::uniform_real_distribution<float> sample(-0.5f, 0.5f);
    std::vector<float> left(frames), right(frames), outLeft(frames), outRight(frames);
    // Only the first quarter (24000 frames) carries noise; the other 72000 frames stay at the
    // vectors' zero fill, so the output also records the tail that follows the input.
    for (size_t frame = 0; frame < frames / 4; ++frame)
    {
        left[frame] = sample(random);
        right[frame] = sample(random);
    }
    for (size_t offset = 0; offset < frames; offset += kBlock)
    {
        float* in[2] = {left.data() + offset, right.data() + offset};
        float* out[2] = {outLeft.data() + offset, outRight.data() + offset};
        // Clamps the final block to the frames that remain: 96000 - 95744 = 256.
        const auto count = static_cast<int32_t>(std::min<size_t>(kBlock, frames - offset));
        EXPECT_TRUE(renderer.process(in, out, count));
    }
    outLeft.insert(outLeft.end(), outRight.begin(), outRight.end());
    return outLeft;
}

} // namespace

// Each renderer builds its setup from its own control list, so matching names may sit at different
// positions in the two formats.
TEST(ClapRenderComparison, TheClapAndTheVst3BundleRenderTheSameSamples)
{
    std::string error;
    auto clap = ClapPluginRenderer::load(MURMEX_CLAP_PATH, error);
    ASSERT_TRUE(clap) << error;
    auto bundle = Vst3BundleRenderer::load(MURMEX_BUNDLE_DIR, error);
    ASSERT_TRUE(bundle) << error;

    ASSERT_TRUE(bundle->start(setupFor(*bundle), error)) << error;
    const std::vector<float> throughBundle = renderNoise(*bundle);
    ASSERT_TRUE(clap->start(setupFor(*clap), error)) << error;
    const std::vector<float> throughClap = renderNoise(*clap);
    // Exact float equality: the two formats must agree bit for bit.
    EXPECT_EQ(throughClap, throughBundle);
    // Guards against both renders being silent, which would make the equality pass trivially.
    EXPECT_GT(*std::max_element(throughClap.begin(), throughClap.end()), 0.1f);
}

TEST(ClapRenderComparison, TheBundlesSavedSettingsRenderTheSameSamplesThroughTheClap)
{
    const std::string state =
        (std::filesystem::temp_directory_path() / "murmex-clap-compare-settings.state").string();
    Settings settings = kSettings;
    // Mod Rate is set only in this test, and it reaches the CLAP only through the saved state, not
    // through the CLAP's own setup.
    settings.emplace_back("Mod Rate", 0.37);
    std::string error;
    auto bundle = Vst3BundleRenderer::load(MURMEX_BUNDLE_DIR, error);
    ASSERT_TRUE(bundle) << error;
    ASSERT_TRUE(bundle->start(setupFor(*bundle, settings), error)) << error;
    ASSERT_TRUE(bundle->writeStateFile(state, error)) << error;

    auto clap = ClapPluginRenderer::load(MURMEX_CLAP_PATH, error);
    ASSERT_TRUE(clap) << error;
    ASSERT_TRUE(clap->readStateFile(state, error)) << error;
    // No control values, so the CLAP renders with only what readStateFile loaded.
    ASSERT_TRUE(clap->start(setupFor(*clap, {}), error)) << error;
    // Both renderers are freshly started and have processed nothing, so the two calls start from
    // matching state whichever operand is evaluated first.
    EXPECT_EQ(renderNoise(*clap), renderNoise(*bundle));
    std::filesystem::remove(state);
}

// Writes a state through the VST3 bundle, loads it into the CLAP, writes it back out, and requires
// the two files to be byte-identical.
TEST(ClapRenderComparison, AStateWrittenThroughOneFormatLoadsInTheOther)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    const std::string fromBundle = (folder / "murmex-clap-compare-vst3.state").string();
    const std::string fromClap = (folder / "murmex-clap-compare-clap.state").string();
    std::string error;
    {
        auto bundle = Vst3BundleRenderer::load(MURMEX_BUNDLE_DIR, error);
        ASSERT_TRUE(bundle) << error;
        ASSERT_TRUE(bundle->start(setupFor(*bundle), error)) << error;
        ASSERT_TRUE(bundle->writeStateFile(fromBundle, error)) << error;
    }
    auto clap = ClapPluginRenderer::load(MURMEX_CLAP_PATH, error);
    ASSERT_TRUE(clap) << error;
    ASSERT_TRUE(clap->readStateFile(fromBundle, error)) << error;
    ASSERT_TRUE(clap->writeStateFile(fromClap, error)) << error;
    auto read = [](const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        // Reads the whole file as bytes; a file that fails to open gives an empty vector.
        return std::vector<char>(std::istreambuf_iterator<char>(file), {});
    };
    EXPECT_EQ(read(fromClap), read(fromBundle));
    // Rules out both files being absent or empty, which would also compare equal.
    EXPECT_FALSE(read(fromBundle).empty());
    std::filesystem::remove(fromBundle);
    std::filesystem::remove(fromClap);
}
