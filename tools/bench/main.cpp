// SPDX-License-Identifier: GPL-3.0-or-later
// murmex-bench: the cost of processing per stereo frame at 48 kHz in blocks of 512, for the
// default settings, a sleeping engine, each feedback-path and modulation effect and all of
// them at once, beside a bare stereo delay loop. --quick runs each case briefly; any
// Google Benchmark flag (--benchmark_filter, --benchmark_min_time, ...) is passed through.
#include "tools/bench/BenchmarkCases.h"
#include "tools/bench/BenchmarkRig.h"
#include "tools/bench/BenchmarkTable.h"
#include "tools/bench/ReferenceStereoDelay.h"
#include "tools/render/SignalGenerator.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string_view>

namespace
{
constexpr double warmUpSeconds = 2.0;

void countFrames(benchmark::State& state)
{
    state.SetItemsProcessed(state.iterations() * BenchmarkCases::blockFrames);
}

void runPlugInCase(benchmark::State& state, const BenchmarkCase& benchmarkCase)
{
    BenchmarkRig rig;
    std::string error;
    if (!rig.setUp(benchmarkCase, error))
    {
        state.SkipWithError(error.c_str());
        return;
    }
    rig.warmUp(warmUpSeconds);
    for (auto _ : state)
    {
        rig.processBlock();
        benchmark::DoNotOptimize(rig.lastOutput()[0].data());
        benchmark::ClobberMemory();
    }
    countFrames(state);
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

    std::vector<CaseTiming> timings(const std::vector<std::string>& order) const
    {
        std::vector<CaseTiming> result;
        for (const auto& name : order)
            if (const auto found = nsPerBlock.find(name); found != nsPerBlock.end())
                result.push_back({name, found->second / BenchmarkCases::blockFrames});
        return result;
    }

private:
    std::map<std::string, double> nsPerBlock;
};

std::vector<std::string> registerCases()
{
    std::vector<std::string> order{std::string(BenchmarkCases::referenceName)};
    benchmark::RegisterBenchmark(order.front().c_str(), runReference)->Unit(benchmark::kNanosecond);
    for (const auto& benchmarkCase : BenchmarkCases::all())
    {
        order.emplace_back(benchmarkCase.name);
        benchmark::RegisterBenchmark(order.back().c_str(), runPlugInCase, benchmarkCase)
            ->Unit(benchmark::kNanosecond);
    }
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
    const std::vector<std::string> order = registerCases();
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::fputs(BenchmarkTable::format(reporter.timings(order), BenchmarkCases::sampleRate).c_str(),
               stdout);
    benchmark::Shutdown();
    return 0;
}
