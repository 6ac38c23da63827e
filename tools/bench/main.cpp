// SPDX-License-Identifier: GPL-3.0-or-later
// murmex-bench: the cost of processing per stereo frame at 48 kHz in blocks of 512, for the
// default settings, a sleeping engine, each feedback-path and modulation effect and all of
// them at once, beside a bare stereo delay loop. Then, in blocks of 256, the default settings
// on the plug-in object alone and through the built bundle's VST3 process call; then every
// continuous control moved off its default, plain, with every control automated and with a
// state loaded before each block; then the default settings through the built .clap's process
// call and through the built LV2 plug-in's run(). --quick runs each case
// briefly; any Google Benchmark flag (--benchmark_filter, --benchmark_min_time, ...) is passed
// through.
#include "tools/bench/BenchmarkCases.h"
#include "tools/bench/BenchmarkRig.h"
#include "tools/bench/BenchmarkTable.h"
#include "tools/bench/HostPathRig.h"
#include "tools/bench/Lv2PluginRig.h"
#include "tools/bench/ReferenceStereoDelay.h"
#include "tools/render/ClapPluginRenderer.h"
#include "tools/render/SignalGenerator.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string_view>
#include <utility>

namespace
{
constexpr double warmUpSeconds = 2.0;
constexpr int32_t hostBlockFrames = 256;

void countFrames(benchmark::State& state, int32_t blockFrames = BenchmarkCases::blockFrames)
{
    state.SetItemsProcessed(state.iterations() * blockFrames);
}

// Warms the rig up, then times its blocks.
template <typename Rig> void measureBlocks(benchmark::State& state, Rig& rig, int32_t blockFrames)
{
    rig.warmUp(warmUpSeconds);
    for (auto _ : state)
    {
        rig.processBlock();
        benchmark::DoNotOptimize(rig.lastOutput()[0].data());
        benchmark::ClobberMemory();
    }
    countFrames(state, blockFrames);
}

void runPlugInCase(benchmark::State& state, const BenchmarkCase& benchmarkCase, int32_t blockFrames)
{
    BenchmarkRig rig;
    std::string error;
    if (!rig.setUp(benchmarkCase, error, blockFrames))
    {
        state.SkipWithError(error.c_str());
        return;
    }
    measureBlocks(state, rig, blockFrames);
}

void runHostPathCase(benchmark::State& state, HostBlockLoad load)
{
    HostPathRig rig;
    std::string error;
    if (!rig.setUp(MURMEX_BUNDLE_DIR, load, hostBlockFrames, error))
    {
        state.SkipWithError(error.c_str());
        return;
    }
    measureBlocks(state, rig, hostBlockFrames);
}

// The default settings through the built .clap's process call, with a playing transport at the
// tempo host_256 hands over, the way a CLAP host drives it.
void runClapCase(benchmark::State& state)
{
    std::string error;
    std::unique_ptr<ClapPluginRenderer> clap = ClapPluginRenderer::load(MURMEX_CLAP_PATH, error);
    RenderSetup setup;
    setup.sampleRate = BenchmarkCases::sampleRate;
    setup.maxBlockFrames = hostBlockFrames;
    setup.tempoBpm = 120.0;
    if (!clap || !clap->start(setup, error))
    {
        state.SkipWithError(error.c_str());
        return;
    }
    // A whole number of blocks, so that every block reads a full stretch of the signal.
    const AudioBuffer noise = SignalGenerator::generate(SignalSpec{SignalKind::noise},
                                                        47.0 * 1024 / BenchmarkCases::sampleRate,
                                                        BenchmarkCases::sampleRate);
    std::vector<float> inLeft = noise.channels[0];
    std::vector<float> inRight = noise.channels[1];
    std::vector<float> outLeft(hostBlockFrames), outRight(hostBlockFrames);
    size_t readFrame = 0;
    const auto block = [&]
    {
        float* inputs[2] = {inLeft.data() + readFrame, inRight.data() + readFrame};
        float* outputs[2] = {outLeft.data(), outRight.data()};
        clap->process(inputs, outputs, hostBlockFrames);
        readFrame += hostBlockFrames;
        if (readFrame + hostBlockFrames > inLeft.size())
            readFrame = 0;
    };
    for (int32_t frame = 0; frame < warmUpSeconds * BenchmarkCases::sampleRate;
         frame += hostBlockFrames)
        block();
    for (auto _ : state)
    {
        block();
        benchmark::DoNotOptimize(outLeft.data());
        benchmark::ClobberMemory();
    }
    countFrames(state, hostBlockFrames);
}

// The default settings through the built LV2 plug-in's run(), every port connected and the
// transport's position given once at the tempo host_256 hands over.
void runLv2Case(benchmark::State& state)
{
    Lv2PluginRig rig;
    std::string error;
    if (!rig.setUp(MURMEX_LV2_BUNDLE_DIR, hostBlockFrames, 120.0, error))
    {
        state.SkipWithError(error.c_str());
        return;
    }
    measureBlocks(state, rig, hostBlockFrames);
}

void runReference(benchmark::State& state)
{
    ReferenceStereoDelay delay;
    delay.prepare(BenchmarkCases::sampleRate, 8.0);
    // The delay's defaults: 1000 ms, 25 % feedback, 50 % mix (0.7 dry, 0.7 wet).
    delay.configure(BenchmarkCases::sampleRate, 0.25, 0.7, 0.7);
    const AudioBuffer noise =
        SignalGenerator::generate(SignalSpec{SignalKind::noise},
                                  double(BenchmarkCases::blockFrames) / BenchmarkCases::sampleRate,
                                  BenchmarkCases::sampleRate);
    const std::vector<float>& inLeft = noise.channels[0];
    const std::vector<float>& inRight = noise.channels[1];
    std::vector<float> outLeft(inLeft.size()), outRight(inRight.size());
    const float* inputs[2] = {inLeft.data(), inRight.data()};
    float* outputs[2] = {outLeft.data(), outRight.data()};
    for (auto _ : state)
    {
        delay.process(inputs, outputs, BenchmarkCases::blockFrames);
        benchmark::DoNotOptimize(outLeft.data());
        benchmark::ClobberMemory();
    }
    countFrames(state);
}

// Keeps the per-iteration processor time of every case for the closing table; on a shared
// machine it varies far less than the wall-clock time, and the work is single-threaded.
class CollectingReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                nsPerBlock[run.run_name.function_name] = run.GetAdjustedCPUTime();
    }

    // `order`: every case with the frames of its blocks.
    std::vector<CaseTiming> timings(const std::vector<std::pair<std::string, int32_t>>& order) const
    {
        std::vector<CaseTiming> result;
        for (const auto& [name, blockFrames] : order)
            if (const auto found = nsPerBlock.find(name); found != nsPerBlock.end())
                result.push_back({name, found->second / blockFrames});
        return result;
    }

private:
    std::map<std::string, double> nsPerBlock;
};

std::vector<std::pair<std::string, int32_t>> registerCases()
{
    std::vector<std::pair<std::string, int32_t>> order{
        {std::string(BenchmarkCases::referenceName), BenchmarkCases::blockFrames}};
    benchmark::RegisterBenchmark(order.front().first.c_str(), runReference)
        ->Unit(benchmark::kNanosecond);
    for (const auto& benchmarkCase : BenchmarkCases::all())
    {
        order.emplace_back(benchmarkCase.name, BenchmarkCases::blockFrames);
        benchmark::RegisterBenchmark(order.back().first.c_str(), runPlugInCase, benchmarkCase,
                                     BenchmarkCases::blockFrames)
            ->Unit(benchmark::kNanosecond);
    }
    // The default settings without and with the host's VST3 process call around them.
    order.emplace_back("engine_256", hostBlockFrames);
    benchmark::RegisterBenchmark(order.back().first.c_str(), runPlugInCase,
                                 BenchmarkCases::all().front(), hostBlockFrames)
        ->Unit(benchmark::kNanosecond);
    const std::pair<const char*, HostBlockLoad> hostCases[] = {
        {"host_256", HostBlockLoad::none},
        {"host_moved", HostBlockLoad::moved},
        {"host_automation", HostBlockLoad::automation},
        {"host_state_load", HostBlockLoad::stateLoad},
    };
    for (const auto& [name, load] : hostCases)
    {
        order.emplace_back(name, hostBlockFrames);
        benchmark::RegisterBenchmark(name, runHostPathCase, load)->Unit(benchmark::kNanosecond);
    }
    // The same default settings through the CLAP process call.
    order.emplace_back("clap_256", hostBlockFrames);
    benchmark::RegisterBenchmark(order.back().first.c_str(), runClapCase)
        ->Unit(benchmark::kNanosecond);
    // And through the LV2 run().
    order.emplace_back("lv2_256", hostBlockFrames);
    benchmark::RegisterBenchmark(order.back().first.c_str(), runLv2Case)
        ->Unit(benchmark::kNanosecond);
    return order;
}
} // namespace

int main(int argc, char** argv)
{
    std::vector<char*> arguments(argv, argv + argc);
    static char quickMinTime[] = "--benchmark_min_time=0.05";
    const auto quick = std::find_if(arguments.begin(), arguments.end(),
                                    [](const char* a) { return std::string_view(a) == "--quick"; });
    if (quick != arguments.end())
        *quick = quickMinTime;
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return 1;
    const auto order = registerCases();
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::fputs(BenchmarkTable::format(reporter.timings(order), BenchmarkCases::sampleRate).c_str(),
               stdout);
    benchmark::Shutdown();
    return 0;
}
