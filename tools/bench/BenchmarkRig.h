// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tools/bench/BenchmarkCases.h"
#include "tools/render/PlugInRenderer.h"

#include <array>
#include <string>
#include <vector>

// The delay set up for one benchmark case: controls written, processing prepared, a second
// of input ready to be fed block after block.
class BenchmarkRig
{
public:
    bool setUp(const BenchmarkCase& benchmarkCase, std::string& error,
               int32_t framesPerBlock = BenchmarkCases::blockFrames);
    // Runs the case's input for a while so that lines, detectors and sleep have settled.
    void warmUp(double seconds);
    void processBlock();

    const std::array<std::vector<float>, 2>& lastOutput() const { return outputBlock; }
    const StereoDelayPlugIn& plugIn() { return renderer.plugInObject(); }

private:
    PlugInRenderer renderer;
    std::array<std::vector<float>, 2> inputSignal;
    std::array<std::vector<float>, 2> outputBlock;
    size_t readFrame = 0;
    int32_t blockFrames = BenchmarkCases::blockFrames;
};
