// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/bench/BenchmarkRig.h"

#include "tools/common/ControlSettings.h"
#include "tools/render/SignalGenerator.h"

#include <cmath>

// Must succeed before warmUp or processBlock is called. On false, error holds the reason from
// control resolution or from the renderer's start.
bool BenchmarkRig::setUp(const BenchmarkCase& benchmarkCase, std::string& error,
                         int32_t framesPerBlock)
{
    // Stored first because both the render setup's largest block and the output buffers are sized
    // from it.
    blockFrames = framesPerBlock;
    RenderSetup setup;
    setup.sampleRate = BenchmarkCases::sampleRate;
    setup.maxBlockFrames = blockFrames;
    const ControlSettings settings(renderer.describeControls());
    // The renderer is started only when every setting resolved, so a bad setting fails before any
    // processing is prepared.
    if (!settings.resolveAll(benchmarkCase.settings, setup.controlValues, error) ||
        !renderer.start(setup, error))
        return false;
    const SignalSpec signal{benchmarkCase.input == BenchmarkInput::noise ? SignalKind::noise
                                                                         : SignalKind::silence};
    // A whole number of blocks of any power-of-two size up to 1024 frames, so that every
    // block reads a full stretch of the signal.
    const double seconds = 47.0 * 1024 / BenchmarkCases::sampleRate;
    // 47 * 1024 = 48128 frames, about 1.003 s: exactly 94 blocks of 512 or 188 of 256.
    AudioBuffer input = SignalGenerator::generate(signal, seconds, BenchmarkCases::sampleRate);
    inputSignal = {std::move(input.channels[0]), std::move(input.channels[1])};
    for (auto& channel : outputBlock)
        channel.assign(static_cast<size_t>(blockFrames), 0.0f);
    readFrame = 0;
    return true;
}

void BenchmarkRig::warmUp(double seconds)
{
    // Rounded to whole blocks: 2 s at 48000 Hz in blocks of 512 is 187.5, which lround makes 188.
    const auto blocks = std::lround(seconds * BenchmarkCases::sampleRate / blockFrames);
    for (long block = 0; block < blocks; ++block)
        processBlock();
}

void BenchmarkRig::processBlock()
{
    std::array<float*, 2> inputs{inputSignal[0].data() + readFrame,
                                 inputSignal[1].data() + readFrame};
    std::array<float*, 2> outputs{outputBlock[0].data(), outputBlock[1].data()};
    renderer.process(inputs.data(), outputs.data(), blockFrames);
    readFrame += static_cast<size_t>(blockFrames);
    // Tests whether the next block still fits. With 512 frames, the 94th block leaves readFrame at
    // 48128, and 48128 + 512 passes the end, so reading restarts at 0 and never runs past the
    // signal.
    if (readFrame + static_cast<size_t>(blockFrames) > inputSignal[0].size())
        readFrame = 0;
}
