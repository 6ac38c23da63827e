// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/bench/BenchmarkTable.h"

#include "tools/bench/BenchmarkCases.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

double BenchmarkTable::realTimeFactor(double nsPerFrame, int32_t sampleRate)
{
    // One second in nanoseconds over the time one second of frames takes. For example, 20 ns/frame
    // at 48000 Hz gives 1e9 / 960000 ≈ 1042. A zero cost gives 0 instead of dividing by zero.
    return nsPerFrame > 0.0 ? 1e9 / (nsPerFrame * sampleRate) : 0.0;
}

std::string BenchmarkTable::format(const std::vector<CaseTiming>& timings, int32_t sampleRate)
{
    // When no reference timing is present, or its cost is zero, every row shows "-" in the last
    // column.
    const auto reference =
        std::find_if(timings.begin(), timings.end(),
                     [](const CaseTiming& t) { return t.name == BenchmarkCases::referenceName; });
    std::string text =
        "\ncase              ns/frame   x real time   x reference   (processor time)\n";
    for (const auto& timing : timings)
    {
        char ratio[32] = "-";
        if (reference != timings.end() && reference->nsPerFrame > 0.0)
            std::snprintf(ratio, sizeof(ratio), "%.1f", timing.nsPerFrame / reference->nsPerFrame);
        char line[160];
        // "%-16s" pads short names but does not cut long ones, which push the row's columns right.
        std::snprintf(line, sizeof(line), "%-16s %9.2f %13.0f %13s\n", timing.name.c_str(),
                      timing.nsPerFrame, realTimeFactor(timing.nsPerFrame, sampleRate), ratio);
        text += line;
    }
    return text;
}
