// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lv2/atom/atom.h"
#include "lv2/atom/forge.h"
#include "lv2/core/lv2.h"
#include "tools/common/UridTable.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The built LV2 plug-in driven the way an LV2 host drives it: the library loaded through
// lv2_descriptor, every port connected (control ports at their defaults, an events sequence
// that carries a playing transport's position once, a notify buffer), 48 kHz noise in blocks.
class Lv2PluginRig
{
public:
    static constexpr int32_t sampleRate = 48000;

    Lv2PluginRig() = default;
    ~Lv2PluginRig();
    Lv2PluginRig(const Lv2PluginRig&) = delete;
    Lv2PluginRig& operator=(const Lv2PluginRig&) = delete;

    bool setUp(const std::string& bundlePath, int32_t blockFrames, double tempoBpm,
               std::string& error);
    void warmUp(double seconds);
    void processBlock();

    const std::array<std::vector<float>, 2>& lastOutput() const { return outputBlock; }

private:
    void connectPorts();
    void writeEvents(bool withPosition);

    void* library = nullptr;
    const LV2_Descriptor* descriptor = nullptr;
    LV2_Handle instance = nullptr;
    UridTable urids;
    LV2_Feature mapFeature{};
    std::array<const LV2_Feature*, 2> features{};
    LV2_Atom_Forge forge{};

    int32_t blockFrames = 256;
    double tempo = 120.0;
    std::array<std::vector<float>, 2> inputSignal;
    std::array<std::vector<float>, 2> outputBlock;
    std::vector<float> controls;
    float enabled = 1.0f;
    std::vector<uint64_t> events;
    std::vector<uint64_t> notify;
    size_t readFrame = 0;
    bool positionSent = false;
};
