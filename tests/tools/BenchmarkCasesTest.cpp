// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/bench/BenchmarkCases.h"
#include "tools/bench/BenchmarkRig.h"
#include "tools/bench/BenchmarkTable.h"
#include "tools/bench/HostPathRig.h"
#include "tools/render/PlugInRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

namespace
{
// Checks the benchmark tool. Every case in BenchmarkCases must set up a BenchmarkRig and make
// sound only when fed noise, each Mod Effect item must have its case, and the asleep case must put
// the engine to sleep. When a bundle directory is compiled in, HostPathRig must match the rig's
// output block for block and carry automation and state loads to the effect. BenchmarkTable's
// real-time factor and row layout are pinned by worked numbers.
const BenchmarkCase* findCase(std::string_view name)
{
    const auto& cases = BenchmarkCases::all();
    const auto found = std::find_if(cases.begin(), cases.end(),
                                    [&](const BenchmarkCase& c) { return c.name == name; });
    // Returns a pointer into the list from all(), or null when no case has that name.
    return found == cases.end() ? nullptr : &*found;
}

// Largest absolute sample over both channels of one block; 0 for silence.
float peakOf(const std::array<std::vector<float>, 2>& block)
{
    float peak = 0.0f;
    for (const auto& channel : block)
        for (const float x : channel)
            peak = std::max(peak, std::fabs(x));
    return peak;
}

TEST(BenchmarkCases, EveryCaseSetsUpTheDelayAndMakesSound)
{
    std::set<std::string_view> names;
    for (const auto& benchmarkCase : BenchmarkCases::all())
    {
        EXPECT_TRUE(names.insert(benchmarkCase.name).second) << benchmarkCase.name;
        BenchmarkRig rig;
        std::string error;
        ASSERT_TRUE(rig.setUp(benchmarkCase, error)) << benchmarkCase.name << ": " << error;
        rig.warmUp(0.1);
        const float peak = peakOf(rig.lastOutput());
        // Cases not fed noise must be exactly silent, so any output at all fails.
        if (benchmarkCase.input == BenchmarkInput::noise)
            EXPECT_GT(peak, 0.01f) << benchmarkCase.name;
        else
            EXPECT_EQ(peak, 0.0f) << benchmarkCase.name;
    }
    EXPECT_EQ(names.count(BenchmarkCases::referenceName), 0u); // measured by its own loop
}

TEST(BenchmarkCases, EachModulationEffectHasItsCase)
{
    PlugInRenderer renderer;
    const auto controls = renderer.describeControls();
    const auto modEffect = std::find_if(controls.begin(), controls.end(),
                                        [](const auto& c) { return c.name == "Mod Effect"; });
    ASSERT_NE(modEffect, controls.end());
    for (const auto& item : modEffect->items)
    {
        // The case name is "mod_" plus the item in lower case: an item "Chorus" needs a case
        // "mod_chorus".
        std::string name = "mod_" + item;
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        const BenchmarkCase* benchmarkCase = findCase(name);
        ASSERT_NE(benchmarkCase, nullptr) << name;
        const auto& settings = benchmarkCase->settings;
        // The case must select that effect and switch modulation on, or it would not measure the
        // effect.
        EXPECT_NE(std::find(settings.begin(), settings.end(), "Mod Effect=" + item),
                  settings.end());
        EXPECT_NE(std::find(settings.begin(), settings.end(), "Mod Power=ON"), settings.end());
    }
}

TEST(BenchmarkCases, TheAsleepCaseReallySleeps)
{
    const BenchmarkCase* asleep = findCase("asleep");
    ASSERT_NE(asleep, nullptr);
    BenchmarkRig rig;
    std::string error;
    ASSERT_TRUE(rig.setUp(*asleep, error)) << error;
    rig.warmUp(2.0);
    EXPECT_TRUE(rig.plugIn().engine.isAsleep());
}

#ifdef MURMEX_BUNDLE_DIR
// The host-path cases measure the bundle's VST3 process call around the same work: at the
// default settings it must render exactly the plug-in object's samples, block for block.
TEST(HostPathRig, RendersThePlugInObjectsSamplesThroughTheBundle)
{
    constexpr int32_t blockFrames = 256;
    BenchmarkRig engine;
    HostPathRig host;
    std::string error;
    // Both rigs use the same block size, so their outputs can be compared block for block.
    ASSERT_TRUE(engine.setUp(BenchmarkCases::all().front(), error, blockFrames)) << error;
    ASSERT_TRUE(host.setUp(MURMEX_BUNDLE_DIR, HostBlockLoad::none, blockFrames, error)) << error;
    size_t differing = 0;
    for (int block = 0; block < 400; ++block)
    {
        engine.processBlock();
        host.processBlock();
        // A block counts as differing on any inexact sample, since the comparison uses exact
        // equality.
        differing += engine.lastOutput() != host.lastOutput();
    }
    EXPECT_EQ(differing, 0u);
    EXPECT_GT(peakOf(host.lastOutput()), 0.01f);
}

// Blocks with a change of every control, or a state loaded before them, keep making sound and
// move the effect between two settings other than the defaults.
TEST(HostPathRig, AutomationAndStateLoadsReachTheEffect)
{
    HostPathRig plain;
    std::string error;
    ASSERT_TRUE(plain.setUp(MURMEX_BUNDLE_DIR, HostBlockLoad::none, 256, error)) << error;
    // The state saved before any block, at default settings, must never appear among the loaded
    // blocks' states.
    const std::vector<char> defaults = plain.savedState();
    for (const HostBlockLoad load : {HostBlockLoad::automation, HostBlockLoad::stateLoad})
    {
        HostPathRig host;
        ASSERT_TRUE(host.setUp(MURMEX_BUNDLE_DIR, load, 256, error)) << error;
        std::set<std::vector<char>> states;
        for (int block = 0; block < 100; ++block)
        {
            host.processBlock();
            states.insert(host.savedState());
        }
        EXPECT_GT(peakOf(host.lastOutput()), 0.01f);
        // Exactly two distinct states over 100 blocks: the effect alternates between two settings.
        EXPECT_EQ(states.size(), 2u);
        EXPECT_EQ(states.count(defaults), 0u);
    }
}
#endif

TEST(BenchmarkTable, RealTimeFactorAndRatioToTheReference)
{
    // A time per sample of one 48 kHz period gives factor 1; 20 per sample gives 1e9 / 960000 ≈
    // 1041.7.
    EXPECT_DOUBLE_EQ(BenchmarkTable::realTimeFactor(1e9 / 48000.0, 48000), 1.0);
    EXPECT_DOUBLE_EQ(BenchmarkTable::realTimeFactor(20.0, 48000), 1e9 / (20.0 * 48000));
    const std::string table =
        BenchmarkTable::format({{"reference", 2.0}, {"default", 50.0}}, 48000);
    // The default row shows 50.00, a real-time factor of 1e9 / (50 x 48000) ≈ 417, and 50 / 2 =
    // 25.0 times the reference.
    EXPECT_NE(table.find("default              50.00           417          25.0"),
              std::string::npos)
        << table;
}
} // namespace
