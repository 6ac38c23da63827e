// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/common/BenchmarkCommandLine.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace
{
// The library takes a plain function for its help; it reads the usage from here.
const char* toolUsage = "";

void printHelp()
{
    std::fputs(toolUsage, stdout);
    std::fputs("\nGoogle Benchmark flags:\n", stdout);
    std::fflush(stdout);
    benchmark::PrintDefaultHelp();
}
} // namespace

bool BenchmarkCommandLine::initialize(int& argc, char** argv, const char* usage)
{
    toolUsage = usage;
    benchmark::Initialize(&argc, argv, printHelp);
    return !benchmark::ReportUnrecognizedArguments(argc, argv);
}

int BenchmarkCommandLine::run(int argc, char** argv, const char* usage)
{
    if (!initialize(argc, argv, usage))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
