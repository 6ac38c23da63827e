// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// A small deterministic random source (splitmix64): the same seed gives the same texture on
// every build and every platform, which the standard distributions do not promise.
class SeededNoise
{
public:
    explicit SeededNoise(uint64_t seed) : state(seed) {}

    // Uniform in [-1, 1).
    double nextSigned();

private:
    uint64_t state;
};
