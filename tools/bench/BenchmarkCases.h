// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class BenchmarkInput
{
    noise,
    silence
};

// One measured configuration of the delay: the input it processes and the controls set on
// top of the defaults, written as on murmex-render's command line.
struct BenchmarkCase
{
    std::string_view name;
    BenchmarkInput input;
    std::vector<std::string> settings;
};

class BenchmarkCases
{
public:
    static const std::vector<BenchmarkCase>& all();
    // The bare stereo delay loop every case is compared with.
    static constexpr std::string_view referenceName = "reference";

    static constexpr int32_t sampleRate = 48000;
    static constexpr int32_t blockFrames = 512;
};
