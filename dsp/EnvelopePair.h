// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dsp/EnvelopeDetector.h"

#include <emmintrin.h>

#include <cmath>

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
    __m128d track(__m128d x) { return trackRectified(EnvelopeDetector::rectifyPair(squared, x)); }

    // track for an input already rectified as the mode asks (squared or made positive), for
    // callers that feed one rectified signal to several pairs. Without `flushTiny`, only for
    // frames within a run that staysNormalWithin allows.
    template <bool flushTiny = true> __m128d trackRectified(__m128d rectified)
    {
        envelope = flushTiny
                       ? EnvelopeDetector::stepPair(envelope, rectified, attack, release)
                       : EnvelopeDetector::stepPairUnflushed(envelope, rectified, attack, release);
        // minpd returns its second operand when the first is NaN: a NaN envelope is skipped.
        quietest = _mm_min_pd(envelope, quietest);
        return envelope;
    }

    // Which of a pair's coefficients is the larger, in both lanes: the attack's when the
    // attack time is the longer.
    enum class AttackOrder
    {
        noSlowerThanRelease,
        noFasterThanRelease
    };

    // trackRectified for a pair whose attack and release are in the given order: the same
    // numbers, bit for bit, without waiting for a comparison. The step multiplies the fall
    // (envelope - input) by both coefficients at once and keeps the product a comparison would
    // pick: the larger one when the attack is no slower (a fall above 0 takes the release's, a
    // rise the attack's), the smaller one otherwise. Where the fall is NaN both products are
    // that NaN; where one product is NaN (an infinite fall times a zero coefficient) the other
    // one is kept, and the envelope becomes the same NaN either way.
    template <AttackOrder order, bool flushTiny = true>
    __m128d trackRectifiedInOrder(__m128d rectified)
    {
        const __m128d fall = envelope - rectified;
        const __m128d byAttack = fall * attack;
        const __m128d byRelease = fall * release;
        const __m128d picked = order == AttackOrder::noSlowerThanRelease
                                   ? _mm_max_pd(byAttack, byRelease)
                                   : _mm_min_pd(byAttack, byRelease);
        envelope = picked + rectified;
        if constexpr (flushTiny)
            envelope = EnvelopeDetector::flushTinyPair(envelope);
        quietest = _mm_min_pd(envelope, quietest);
        return envelope;
    }

    // The levels, as detect reports them without dB output.
    __m128d detect(__m128d x)
    {
        track(x);
        settleLevels();
        return level;
    }

    // Brings the levels up to the latest envelopes, as detect would have left them: for runs
    // that track frame by frame and need only the last levels.
    void settleLevels() { level = levelsOf(envelope); }
    __m128d levels() const { return level; }

    // True when neither envelope can fall below the smallest normal float within the next
    // `frames` frames (1..2^20), whatever the input, so that tracking them needs no flush of
    // tiny values. A step never takes an envelope below release x envelope (less a few
    // rounding errors) with an attack coefficient below 1, so release^frames x envelope at
    // twice the smallest normal float leaves ample room.
    bool staysNormalWithin(int32_t frames) const
    {
        __m128d decay = release;
        for (int32_t covered = 1; covered < frames; covered *= 2)
            decay = decay * decay; // release^covered, at or below release^frames
        const __m128d lowest = envelope * decay;
        const __m128d safe =
            _mm_and_pd(_mm_cmpge_pd(lowest, _mm_set1_pd(2.0 * EnvelopeDetector::smallestNormal)),
                       _mm_cmplt_pd(attack, _mm_set1_pd(1.0 - 0x1p-40)));
        return _mm_movemask_pd(safe) == 3;
    }

    // A value at or below the mean of the two levels ((left + right) / 2, levels as detect
    // reports them) of every frame tracked by this pair whose levels are not NaN; +infinity
    // before the first frame. Whatever the other channel, the mean is at least half the louder
    // level, and each channel's level is at least its quietest.
    double meanLevelFloor() const
    {
        const __m128d quietestLevels = levelsOf(quietest);
        const __m128d louder =
            _mm_max_sd(quietestLevels, _mm_unpackhi_pd(quietestLevels, quietestLevels));
        return _mm_cvtsd_f64(louder) * 0.5;
    }

    // Takes over the state of a copy that tracked on from this pair's state: for runs that
    // keep their copy where stores through other pointers cannot reach it.
    void continueFrom(const EnvelopePair& copy)
    {
        envelope = copy.envelope;
        level = copy.level;
        quietest = copy.quietest;
    }

    void store() const
    {
        _mm_storel_pd(&left.envelope, envelope);
        _mm_storeh_pd(&right.envelope, envelope);
        _mm_storel_pd(&left.output, level);
        _mm_storeh_pd(&right.output, level);
    }

private:
    friend class EnvelopeQuad;

    __m128d levelsOf(__m128d envelopes) const
    {
        return rootOfMean ? _mm_sqrt_pd(envelopes) : envelopes;
    }

    EnvelopeDetector& left;
    EnvelopeDetector& right;
    bool squared;
    bool rootOfMean;
    __m128d envelope;
    __m128d level;
    __m128d attack;
    __m128d release;
    __m128d quietest = _mm_set1_pd(HUGE_VAL);
};

} // namespace ZarnikCore
