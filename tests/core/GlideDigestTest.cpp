// SPDX-License-Identifier: GPL-3.0-or-later
// Control changes while audio runs, which no offline render covers: the glides of the delays,
// gains and mix, and what a delay change re-derives (the gate's rate). Each case is compared
// with a digest of the samples an earlier build produced, so any change of the sound fails.
// An intended change of the sound prints the new digest in the failure message.
#include <cinttypes>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/core/DelayTestSupport.h"

namespace
{
struct Setting
{
    // Plain value of the control, passed to setControl as is.
    uint32_t controlId;
    float value;
};

struct GlideCase
{
    const char* name;
    std::vector<Setting> before; // applied before the first block
    // "before" settings use the default notification (Now); "during" ones are deferred.
    std::vector<Setting> during; // applied after the first second, deferred as a host does
    uint32_t blockFrames;
    // Expected digest as sixteen lowercase hex digits, as digestOf writes it.
    const char* digest;
};

StereoBuffers noise(size_t frames)
{
    // A fixed seed gives the same input on every run; left and right draw in turn from one
    // generator, so the channels differ.
    std::mt19937 generator(7);
    std::uniform_real_distribution<float> uniform(-0.5f, 0.5f);
    StereoBuffers buffers{std::vector<float>(frames), std::vector<float>(frames)};
    for (size_t i = 0; i < frames; ++i)
    {
        buffers.left[i] = uniform(generator);
        buffers.right[i] = uniform(generator);
    }
    return buffers;
}

StereoBuffers slice(const StereoBuffers& from, size_t start, size_t frames)
{
    // Copies frames [start, start + frames); the caller keeps that range inside the buffers.
    const auto begin = static_cast<std::ptrdiff_t>(start);
    const auto end = static_cast<std::ptrdiff_t>(start + frames);
    return {{from.left.begin() + begin, from.left.begin() + end},
            {from.right.begin() + begin, from.right.begin() + end}};
}

std::string digestOf(const std::vector<StereoBuffers>& parts)
{
    // Hashes the raw bytes of every sample, left then right of each part, parts in order, so
    // sample order matters as well as values.
    uint64_t hash = 0xcbf29ce484222325ULL;
    const auto add = [&hash](const std::vector<float>& samples)
    {
        for (const float sample : samples)
        {
            // The bytes are read in memory order, so the digest depends on the machine's float
            // byte order too.
            const auto* bytes = reinterpret_cast<const unsigned char*>(&sample);
            for (size_t i = 0; i < sizeof sample; ++i)
                hash = (hash ^ bytes[i]) * 0x100000001b3ULL;
        }
    };
    for (const StereoBuffers& part : parts)
    {
        add(part.left);
        add(part.right);
    }
    // Sixteen hex digits plus the terminator; %016 pads with leading zeros so every digest has the
    // same length.
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, hash);
    return text;
}

// gtest uses this to print a failing case by its name instead of its raw bytes.
void PrintTo(const GlideCase& glide, std::ostream* out)
{
    *out << glide.name;
}

class Glides : public testing::TestWithParam<GlideCase>
{
};

TEST_P(Glides, SoundAsRecorded)
{
    constexpr int32_t sampleRate = 48000;
    const GlideCase& glide = GetParam();
    auto plugIn = makePreparedDelay(sampleRate);
    for (const Setting& setting : glide.before)
        setControl(*plugIn, setting.controlId, setting.value);
    // Two seconds of input, 96000 frames: the first second runs before the "during" changes, the
    // second after.
    const StereoBuffers input = noise(2 * sampleRate);
    std::vector<StereoBuffers> output;
    // Blocks start again at each slice, so with 256-frame blocks each second is 187 full blocks
    // and one of 128 frames.
    output.push_back(render(*plugIn, slice(input, 0, sampleRate), glide.blockFrames));
    for (const Setting& setting : glide.during)
        setControl(*plugIn, setting.controlId, setting.value, ControlNotification::Deferred);
    output.push_back(render(*plugIn, slice(input, sampleRate, sampleRate), glide.blockFrames));
    EXPECT_EQ(digestOf(output), glide.digest);
}

// Test names come from the case names, so each must be unique and a valid identifier.
INSTANTIATE_TEST_SUITE_P(
    ControlChanges, Glides,
    testing::Values(GlideCase{"LinkedDelayWithGate",
                              {{kDelayLeftId, 100}, {kFeedbackLeftId, 60}, {kGateId, 3}},
                              {{kDelayLeftId, 400}},
                              256,
                              "1703b2dda21c2c0d"},
                    GlideCase{
                        "UnlinkedDelays",
                        {{kLinkDelayId, 0}, {kDelayLeftId, 30}, {kDelayRightId, 50}, {kGateId, 2}},
                        {{kDelayLeftId, 70}, {kDelayRightId, 300}},
                        100,
                        "aab53989ab341fac"},
                    GlideCase{"RightGlidesBesideASyncedLeft",
                              {{kLinkDelayId, 0}, {kSyncLeftId, 1}, {kDelayRightId, 500}},
                              {{kDelayRightId, 20}, {kDelayLeftId, 900}},
                              512,
                              "24de699ff2b91098"},
                    GlideCase{"LinkingMidGlide",
                              {{kLinkDelayId, 0}, {kDelayLeftId, 200}, {kDelayRightId, 80}},
                              {{kDelayRightId, 600}, {kLinkDelayId, 1}},
                              64,
                              "f01329a17e16cbfa"},
                    GlideCase{"GainsAndMix",
                              {{kDelayLeftId, 40}, {kFeedbackLeftId, 50}},
                              {{kOutputGainId, -9}, {kInputGainId, 6}, {kDryWetId, 90}},
                              333,
                              "9660bcacf06b68be"},
                    GlideCase{"GlidesInLargeBlocks",
                              {{kDelayLeftId, 40}, {kFeedbackLeftId, 90}},
                              {{kDelayLeftId, 10}, {kDryWetId, 10}, {kOutputGainId, 3}},
                              1000,
                              "e48d05bc0a4111e6"}),
    [](const testing::TestParamInfo<GlideCase>& info) { return std::string(info.param.name); });
} // namespace
