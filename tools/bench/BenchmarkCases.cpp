// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/bench/BenchmarkCases.h"

// Returns one function-local static list, built on the first call and shared by every caller. Each
// entry becomes a benchmark named after it, and its first entry also runs as engine_256.
const std::vector<BenchmarkCase>& BenchmarkCases::all()
{
    using enum BenchmarkInput;
    // Names must differ from each other and from "reference", because the closing table looks up
    // timings by benchmark name. Settings are "Control=value" strings resolved against the
    // plug-in's controls in BenchmarkRig::setUp. "asleep" is the only case fed silence instead of
    // noise.
    static const std::vector<BenchmarkCase> cases{
        {"default", noise, {}},
        {"asleep", silence, {"Sleep=-60"}},
        {"highcut_lowcut", noise, {"High Cut=1000", "Low Cut=200"}},
        {"reverse", noise, {"Reverse=100"}},
        {"overdrive", noise, {"Overdrive=50"}},
        {"diffusion", noise, {"Diffusion=100"}},
        {"ducking", noise, {"Ducking=100"}},
        {"gate", noise, {"Gate=4"}},
        {"mod_lpf", noise, {"Mod Power=ON", "Mod Effect=LPF", "Mod Depth=100"}},
        {"mod_notch", noise, {"Mod Power=ON", "Mod Effect=NOTCH", "Mod Depth=100"}},
        {"mod_hpf", noise, {"Mod Power=ON", "Mod Effect=HPF", "Mod Depth=100"}},
        {"mod_phaser", noise, {"Mod Power=ON", "Mod Effect=PHASER", "Mod Depth=100"}},
        {"mod_chorus", noise, {"Mod Power=ON", "Mod Effect=CHORUS", "Mod Depth=100"}},
        {"mod_volume", noise, {"Mod Power=ON", "Mod Effect=VOLUME", "Mod Depth=100"}},
        {"worst_case",
         noise,
         {"Mod Power=ON", "Mod Effect=PHASER", "Mod Depth=100", "Mod Intensity=100",
          "Diffusion=100", "Reverse=100", "Overdrive=50", "Ducking=100", "Gate=4", "High Cut=1000",
          "Low Cut=200", "Output Mode=MIDSIDE"}},
    };
    return cases;
}
