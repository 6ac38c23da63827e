// SPDX-License-Identifier: GPL-3.0-or-later
#include "SeededNoise.h"

double SeededNoise::nextSigned()
{
    state += 0x9E3779B97F4A7C15ull;
    uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    constexpr double kTwoTo53 = 9007199254740992.0;
    // The top 53 bits divided by 2^53 give [0, 1), which is then doubled and shifted to [-1, 1).
    return static_cast<double>(z >> 11) / kTwoTo53 * 2.0 - 1.0;
}
