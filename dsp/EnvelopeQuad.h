// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dsp/EnvelopePair.h"

#include <immintrin.h>

namespace ZarnikCore
{

// Two detector pairs fed the same rectified stereo signal (the echo level and the echo envelope
// of the delayed samples), stepped as one four-lane vector: the first pair in the low half,
// the second in the high half.
//
// Each lane gives what EnvelopePair::trackRectified gives, bit for bit, with a shorter chain
// from one frame's envelope to the next: the coefficient is picked by the sign of the fall
// (envelope - input) instead of by a comparison. The input is rectified (+0 or more, or NaN)
// and so is the envelope, so the fall is negative exactly where the input rises above the
// envelope; where either is NaN the result is that NaN whichever coefficient is picked.
//
// Only for processors with AVX (hasAvx()): every member is compiled for it, whatever the
// rest of the program is compiled for.
class EnvelopeQuad
{
public:
    static bool hasAvx() { return __builtin_cpu_supports("avx"); }

    [[gnu::target("avx")]] EnvelopeQuad(const EnvelopePair& lowPair, const EnvelopePair& highPair)
        : envelope(_mm256_set_m128d(highPair.envelope, lowPair.envelope)),
          attack(_mm256_set_m128d(highPair.attack, lowPair.attack)),
          release(_mm256_set_m128d(highPair.release, lowPair.release)),
          quietest(_mm256_set_m128d(highPair.quietest, lowPair.quietest))
    {
    }

    // Both pairs' envelopes after this frame; `rectified` holds the left in the low lane.
    template <bool flushTiny> [[gnu::target("avx")]] __m256d trackRectified(__m128d rectified)
    {
        const __m256d x = _mm256_set_m128d(rectified, rectified);
        const __m256d fall = _mm256_sub_pd(envelope, x);
        envelope = _mm256_add_pd(_mm256_mul_pd(fall, blendBySign(release, attack, fall)), x);
        if constexpr (flushTiny)
        {
            const __m256d tiny = _mm256_cmp_pd(
                envelope, _mm256_set1_pd(EnvelopeDetector::smallestNormal), _CMP_LT_OS);
            envelope = _mm256_andnot_pd(tiny, envelope);
        }
        // As in the pair: a NaN envelope leaves the quietest value as it was.
        quietest = _mm256_min_pd(envelope, quietest);
        return envelope;
    }

    [[gnu::target("avx")]] static __m128d lowHalf(__m256d both)
    {
        return _mm256_castpd256_pd128(both);
    }
    [[gnu::target("avx")]] static __m128d highHalf(__m256d both)
    {
        return _mm256_extractf128_pd(both, 1);
    }

    // Leaves the pairs as their own calls would have.
    [[gnu::target("avx")]] void store(EnvelopePair& lowPair, EnvelopePair& highPair) const
    {
        lowPair.envelope = lowHalf(envelope);
        highPair.envelope = highHalf(envelope);
        lowPair.quietest = lowHalf(quietest);
        highPair.quietest = highHalf(quietest);
    }

private:
    // Where `sign` has its sign bit set, `negative`; elsewhere `positive`. In assembly: GCC
    // turns the intrinsic into branches on each lane when the function, not the whole
    // program, is compiled for AVX.
    [[gnu::target("avx")]] static __m256d blendBySign(__m256d positive, __m256d negative,
                                                      __m256d sign)
    {
        __m256d blended;
        asm("vblendvpd %3, %2, %1, %0" : "=x"(blended) : "x"(positive), "x"(negative), "x"(sign));
        return blended;
    }

    __m256d envelope;
    __m256d attack;
    __m256d release;
    __m256d quietest;
};

} // namespace ZarnikCore
