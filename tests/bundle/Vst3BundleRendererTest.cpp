// SPDX-License-Identifier: GPL-3.0-or-later
// murmex-render's bundle renderer on the built bundle: controls read from the parameters,
// settings in place from the first sample, tempo, and the state record through files.
#include "tools/render/Vst3BundleRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace
{

// Both feed firstEchoMs: at 48000 Hz one millisecond is 48 samples.
constexpr int32_t kRate = 48000;
constexpr int32_t kBlock = 512;

// Returns a pointer into `controls`, valid only while that vector lives, or null when no control
// has exactly that name.
const ControlDescription* findControl(const std::vector<ControlDescription>& controls,
                                      const std::string& name)
{
    for (const auto& control : controls)
        if (control.name == name)
            return &control;
    return nullptr;
}

// EXPECT rather than ASSERT, so the failure is recorded while the caller still gets the null
// result to stop on.
std::unique_ptr<Vst3BundleRenderer> loadBundle()
{
    std::string error;
    auto renderer = Vst3BundleRenderer::load(MURMEX_BUNDLE_DIR, error);
    EXPECT_TRUE(renderer) << error;
    return renderer;
}

// Looks the name up in a fresh description on each call; a missing name records a failure and
// falls back to position 0 so the setup can still be built.
ControlValue valueOf(const Vst3BundleRenderer& renderer, const std::string& name, double plain)
{
    const auto controls = renderer.describeControls();
    const ControlDescription* control = findControl(controls, name);
    EXPECT_NE(control, nullptr) << name;
    return ControlValue{control ? control->position : 0u, plain};
}

// Milliseconds from an impulse at the first sample to the loudest later sample (left).
double firstEchoMs(Vst3BundleRenderer& renderer)
{
    // 2.5 s is 120000 frames: 234 full blocks of 512, then one of 192.
    const auto frames = static_cast<size_t>(2.5 * kRate);
    std::vector<float> left(frames), right(frames), outLeft(frames), outRight(frames);
    left[0] = right[0] = 1.0f;
    for (size_t offset = 0; offset < frames; offset += kBlock)
    {
        const auto count = static_cast<int32_t>(std::min<size_t>(kBlock, frames - offset));
        float* in[2] = {left.data() + offset, right.data() + offset};
        float* out[2] = {outLeft.data() + offset, outRight.data() + offset};
        EXPECT_TRUE(renderer.process(in, out, count));
    }
    // The search starts 10 ms (480 samples) in to step over the dry impulse; only a strictly
    // larger magnitude moves it, so ties keep the earliest index.
    size_t loudest = static_cast<size_t>(0.01 * kRate);
    for (size_t i = loudest; i < frames; ++i)
        if (std::fabs(outLeft[i]) > std::fabs(outLeft[loudest]))
            loudest = i;
    // E.g. a loudest sample at index 18000 gives 375 ms.
    return 1000.0 * static_cast<double>(loudest) / kRate;
}

TEST(Vst3BundleRenderer, DescribesTheControlsFromTheEffectParameters)
{
    auto renderer = loadBundle();
    ASSERT_TRUE(renderer);
    const auto controls = renderer->describeControls();
    EXPECT_EQ(controls.size(), 51u);

    const ControlDescription* delay = findControl(controls, "Delay Left");
    ASSERT_NE(delay, nullptr);
    EXPECT_EQ(delay->position, 0u);
    EXPECT_DOUBLE_EQ(delay->minValue, 0.0);
    EXPECT_DOUBLE_EQ(delay->maxValue, 2000.0);
    EXPECT_DOUBLE_EQ(delay->defaultValue, 1000.0);
    EXPECT_EQ(delay->units, "Msec");

    const ControlDescription* mode = findControl(controls, "Output Mode");
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->kind, ControlValueKind::enumeration);
    EXPECT_EQ(mode->items, (std::vector<std::string>{"NORMAL", "MIDSIDE", "PINGPONG"}));

    const ControlDescription* sync = findControl(controls, "Sync Left");
    ASSERT_NE(sync, nullptr);
    EXPECT_TRUE(sync->isSwitch);

    // Note values are taken by their labels, as the in-process renderer takes them.
    const ControlDescription* note = findControl(controls, "Delay L Synced");
    ASSERT_NE(note, nullptr);
    ASSERT_EQ(note->valueLabels.size(), 30u);
    EXPECT_EQ(note->valueLabels[0], "1/64");
    EXPECT_EQ(note->valueLabels[4], "1/32.");
    EXPECT_TRUE(findControl(controls, "Delay Left")->valueLabels.empty());
}

TEST(Vst3BundleRenderer, StartsWithTheSettingsInPlaceWithoutGliding)
{
    auto renderer = loadBundle();
    ASSERT_TRUE(renderer);
    RenderSetup setup;
    setup.sampleRate = kRate;
    setup.maxBlockFrames = kBlock;
    setup.controlValues = {valueOf(*renderer, "Delay Left", 375.0)};
    std::string error;
    ASSERT_TRUE(renderer->start(setup, error)) << error;
    // The impulse is at sample 0, so a delay still gliding from its default would put the echo
    // away from 375 ms; 1 ms of tolerance is 48 samples.
    EXPECT_NEAR(firstEchoMs(*renderer), 375.0, 1.0);
}

TEST(Vst3BundleRenderer, HandsTheTempoToSyncedEchoes)
{
    double echoMs[2] = {};
    const double temposBpm[2] = {120.0, 60.0};
    for (int i = 0; i < 2; ++i)
    {
        // A fresh renderer per tempo keeps one run's settings out of the other.
        auto renderer = loadBundle();
        ASSERT_TRUE(renderer);
        RenderSetup setup;
        setup.sampleRate = kRate;
        setup.maxBlockFrames = kBlock;
        setup.tempoBpm = temposBpm[i];
        setup.controlValues = {valueOf(*renderer, "Sync Left", 1.0)};
        std::string error;
        ASSERT_TRUE(renderer->start(setup, error)) << error;
        echoMs[i] = firstEchoMs(*renderer);
    }
    EXPECT_GT(echoMs[0], 20.0);
    // Halving the tempo must double the synced echo time, within 2 ms.
    EXPECT_NEAR(echoMs[1], 2.0 * echoMs[0], 2.0);
}

TEST(Vst3BundleRenderer, CarriesSettingsThroughStateFiles)
{
    // The process id in the name keeps concurrent test runs from sharing one file.
    const auto path = std::filesystem::temp_directory_path() /
                      ("murmex-state-" + std::to_string(::getpid()) + ".bin");
    std::string error;
    {
        // This renderer is destroyed at the end of the block, so the restored one shares nothing
        // with it but the file.
        auto renderer = loadBundle();
        ASSERT_TRUE(renderer);
        RenderSetup setup;
        setup.sampleRate = kRate;
        setup.controlValues = {valueOf(*renderer, "Delay Left", 250.0)};
        ASSERT_TRUE(renderer->start(setup, error)) << error;
        ASSERT_TRUE(renderer->writeStateFile(path.string(), error)) << error;
    }
    EXPECT_EQ(std::filesystem::file_size(path), 168u);

    auto restored = loadBundle();
    ASSERT_TRUE(restored);
    ASSERT_TRUE(restored->readStateFile(path.string(), error)) << error;
    // No control values are given here, so 250 ms can only come from the file.
    RenderSetup setup;
    setup.sampleRate = kRate;
    ASSERT_TRUE(restored->start(setup, error)) << error;
    EXPECT_NEAR(firstEchoMs(*restored), 250.0, 1.0);
    std::filesystem::remove(path);

    // A missing file must fail and leave a message in error.
    EXPECT_FALSE(restored->readStateFile((path.string() + ".missing"), error));
    EXPECT_FALSE(error.empty());
}

TEST(Vst3BundleRenderer, ReportsBundlesThatCannotBeLoaded)
{
    std::string error;
    EXPECT_EQ(Vst3BundleRenderer::load("/nonexistent/Nothing.vst3", error), nullptr);
    // The message must name the shared library looked for, named after the bundle.
    EXPECT_NE(error.find("Nothing.so"), std::string::npos) << error;
}

} // namespace
