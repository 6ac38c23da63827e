// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dsp/EnvelopeDetector.h"

#include <emmintrin.h>

namespace ZarnikCore
{

// The two detectors of a stereo pair (same mode, linear output) over a run of frames, with
// their state in registers instead of memory: each call gives what EnvelopeDetector::trackPair
// or detectPair would, and store() leaves the detectors as those calls would have.
class EnvelopePair
{
public:
    EnvelopePair(EnvelopeDetector& leftDetector, EnvelopeDetector& rightDetector)
        : left(leftDetector), right(rightDetector), squared(leftDetector.squares()),
          rootOfMean(leftDetector.mode == EnvelopeDetector::rootMeanSquare),
          envelope(_mm_set_pd(rightDetector.envelope, leftDetector.envelope)),
          level(_mm_set_pd(rightDetector.output, leftDetector.output)),
          attack(EnvelopeDetector::attackPair(leftDetector, rightDetector)),
          release(EnvelopeDetector::releasePair(leftDetector, rightDetector))
    {
    }

    // The raw envelopes (mean squares in the RMS mode); x holds the left in the low lane.
    __m128d track(__m128d x)
    {
        envelope = EnvelopeDetector::stepPair(envelope, EnvelopeDetector::rectifyPair(squared, x),
                                              attack, release);
        return envelope;
    }

    // The levels, as detect reports them without dB output.
    __m128d detect(__m128d x)
    {
        const __m128d e = track(x);
        level = rootOfMean ? _mm_sqrt_pd(e) : e;
        return level;
    }

    void store() const
    {
        _mm_storel_pd(&left.envelope, envelope);
        _mm_storeh_pd(&right.envelope, envelope);
        _mm_storel_pd(&left.output, level);
        _mm_storeh_pd(&right.output, level);
    }

private:
    EnvelopeDetector& left;
    EnvelopeDetector& right;
    bool squared;
    bool rootOfMean;
    __m128d envelope;
    __m128d level;
    __m128d attack;
    __m128d release;
};

} // namespace ZarnikCore
