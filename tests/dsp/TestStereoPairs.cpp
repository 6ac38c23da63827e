// SPDX-License-Identifier: GPL-3.0-or-later
// The left/right pair forms against the per-channel calls they replace: the same numbers,
// bit for bit, in the right lanes, with the states evolving alike.
#include "dsp/AllpassLine.h"
#include "dsp/EnvelopeDetector.h"
#include "dsp/EnvelopePair.h"
#include "dsp/EnvelopeQuad.h"
#include "dsp/PhaserStage.h"
#include "dsp/Trapezoidal.h"
#include "dsp/ZDCoreSVFModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

using namespace ZarnikCore;

namespace
{

// The low lane holds the value set as the second argument of _mm_set_pd, here the left channel.
double low(__m128d pair)
{
    return _mm_cvtsd_f64(pair);
}

double high(__m128d pair)
{
    return _mm_cvtsd_f64(_mm_unpackhi_pd(pair, pair));
}

// Different signals per channel, with silent stretches and loud bursts.
class StereoNoise
{
public:
    // The default seed is 5. The feedback source in the allpass test uses 17, so its signal
    // differs.
    explicit StereoNoise(uint64_t seed = 5) : random(seed) {}

    std::pair<double, double> next()
    {
        // frame is incremented before use, so the first call sees frame 1.
        ++frame;
        // The gain cycles every 3000 frames through 0, 0.3 and 2.0: frames up to 2999 are silent,
        // 3000 to 5999 are soft, and 6000 to 8999 are loud. The right channel draws separately at
        // half the gain.
        const double gain = (frame / 3000) % 3 == 0 ? 0.0 : ((frame / 3000) % 3 == 1 ? 0.3 : 2.0);
        return {gain * noise(random), gain * 0.5 * noise(random)};
    }

private:
    std::mt19937_64 random;
    std::normal_distribution<double> noise{0.0, 1.0};
    int64_t frame = 0;
};

// 20000 frames cover more than two of the 9000-frame silent, soft and loud cycles.
constexpr int32_t framesToCompare = 20000;

} // namespace

TEST(StereoPairs, StateVariableFilterPairEqualsBothChannels)
{
    for (const int32_t filterType : {0, 1, 3, 4, 5, 10, 7})
    {
        ZDCoreSVFModule single;
        ZDCoreSVFModule paired;
        // Both filters get the same filter type and sample rate, so only the call form differs.
        for (ZDCoreSVFModule* filter : {&single, &paired})
        {
            filter->filterType = filterType;
            filter->setSampleRate(48000.0);
        }
        StereoNoise noise;
        for (int32_t n = 0; n < framesToCompare; ++n)
        {
            // The cutoff changes every frame, from 100 to 16060 Hz in 40 Hz steps, repeating every
            // 400 frames.
            const double cutoffHz = 100.0 + 40.0 * (n % 400);
            single.setParameters(cutoffHz, 2.0, 0.0);
            paired.setParameters(cutoffHz, 2.0, 0.0);
            const auto [left, right] = noise.next();
            // The pair result is compared exactly with processLeft and processRight on the single
            // filter, which keeps its two channels apart.
            const __m128d y = paired.processPair(_mm_set_pd(right, left));
            ASSERT_EQ(low(y), single.processLeft(left)) << filterType << " frame " << n;
            ASSERT_EQ(high(y), single.processRight(right)) << filterType << " frame " << n;
        }
    }
}

TEST(StereoPairs, PhaserStagePairEqualsBothChannels)
{
    PhaserStage single;
    PhaserStage paired;
    single.prepare(48000.0);
    paired.prepare(48000.0);
    StereoNoise noise;
    for (int32_t n = 0; n < framesToCompare; ++n)
    {
        // The frequency runs from 160 Hz up to about 1598 Hz, repeating every 900 frames.
        const double frequencyHz = 160.0 * (1.0 + (n % 900) * 0.01);
        single.setFrequency(frequencyHz);
        paired.setFrequency(frequencyHz);
        const auto [left, right] = noise.next();
        const __m128d y = paired.tickPair(_mm_set_pd(right, left));
        ASSERT_EQ(low(y), single.tickLeft(left)) << n;
        ASSERT_EQ(high(y), single.tickRight(right)) << n;
    }
}

TEST(StereoPairs, DetectorPairEqualsBothDetectors)
{
    struct Setting
    {
        int32_t mode;
        bool decibels;
        double attackMs;
        double releaseMs;
    };
    // The cases cover an instant attack, an attack slower than the release, and decibel output.
    const Setting settings[] = {
        {EnvelopeDetector::rootMeanSquare, false, 0.1, 15.0},
        {EnvelopeDetector::rootMeanSquare, true, 20.0, 15.0},
        {EnvelopeDetector::rootMeanSquare, false, 0.0, 15.0},
        {EnvelopeDetector::meanSquare, false, 5.0, 50.0},
        {EnvelopeDetector::peak, true, 1.0, 100.0},
    };
    for (const Setting& setting : settings)
    {
        EnvelopeDetector single[2];
        EnvelopeDetector paired[2];
        for (EnvelopeDetector* detector : {&single[0], &single[1], &paired[0], &paired[1]})
            detector->init(48000.0, setting.attackMs, setting.releaseMs, true, setting.mode,
                           setting.decibels);
        StereoNoise noise;
        for (int32_t n = 0; n < framesToCompare; ++n)
        {
            const auto [left, right] = noise.next();
            const __m128d x = _mm_set_pd(right, left);
            // Alternating track and detect each frame checks that both calls move the paired state
            // exactly as the single calls do.
            const bool tracking = n % 2 == 0;
            const __m128d y = tracking ? EnvelopeDetector::trackPair(paired[0], paired[1], x)
                                       : EnvelopeDetector::detectPair(paired[0], paired[1], x);
            const double expectedLeft = tracking ? single[0].track(left) : single[0].detect(left);
            const double expectedRight =
                tracking ? single[1].track(right) : single[1].detect(right);
            ASSERT_EQ(low(y), expectedLeft) << setting.mode << " frame " << n;
            ASSERT_EQ(high(y), expectedRight) << setting.mode << " frame " << n;
            // The stored output field must also agree, not just the returned value.
            ASSERT_EQ(paired[0].output, single[0].output);
            ASSERT_EQ(paired[1].output, single[1].output);
        }
    }
}

// Plain lines take their own delayed sample; lines with filtered feedback (the diffusion's outer
// allpasses) the value their owner feeds back, here a separate noise.
TEST(StereoPairs, DetectorsHeldInRegistersEqualBothDetectors)
{
    for (const int32_t mode : {EnvelopeDetector::rootMeanSquare, EnvelopeDetector::peak})
    {
        EnvelopeDetector single[2];
        EnvelopeDetector held[2];
        for (EnvelopeDetector* detector : {&single[0], &single[1], &held[0], &held[1]})
            detector->init(48000.0, 0.1, 15.0, true, mode, false);
        StereoNoise noise;
        // Runs of different lengths, each stored back before the next starts.
        for (int32_t run = 1; run < 40; ++run)
        {
            // The pair is built from the held detectors at the start of each run. store() writes
            // its state back, and only after that are the detectors' fields compared.
            EnvelopePair pair(held[0], held[1]);
            for (int32_t n = 0; n < run; ++n)
            {
                const auto [left, right] = noise.next();
                const bool tracking = (run + n) % 3 == 0;
                const __m128d x = _mm_set_pd(right, left);
                const __m128d y = tracking ? pair.track(x) : pair.detect(x);
                ASSERT_EQ(low(y), tracking ? single[0].track(left) : single[0].detect(left));
                ASSERT_EQ(high(y), tracking ? single[1].track(right) : single[1].detect(right));
            }
            pair.store();
            for (int32_t channel = 0; channel < 2; ++channel)
            {
                ASSERT_EQ(held[channel].envelope, single[channel].envelope) << run;
                ASSERT_EQ(held[channel].output, single[channel].output) << run;
            }
        }
    }
}

// Runs that staysNormalWithin allows track without the flush of tiny values and still equal the
// single detectors; a release fast enough to reach the flush within the silent stretches makes
// both kinds of run happen. The floor of a run is never above the mean level of its frames.
TEST(StereoPairs, HeldDetectorsSkipTheFlushOnlyWhereItCannotActAndFloorTheirLevels)
{
    for (const int32_t mode : {EnvelopeDetector::rootMeanSquare, EnvelopeDetector::peak})
    {
        EnvelopeDetector single[2];
        EnvelopeDetector held[2];
        for (EnvelopeDetector* detector : {&single[0], &single[1], &held[0], &held[1]})
            detector->init(48000.0, 0.1, 0.4, true, mode, false);
        StereoNoise noise;
        int32_t unflushedRuns = 0;
        int32_t flushedRuns = 0;
        for (int32_t run = 0; run < 1200; ++run)
        {
            const int32_t frames = 1 + run % 64;
            EnvelopePair pair(held[0], held[1]);
            // Decided once before the run; it chooses the template used for every frame of that
            // run. Both outcomes are counted.
            const bool unflushed = pair.staysNormalWithin(frames);
            (unflushed ? unflushedRuns : flushedRuns) += 1;
            // HUGE_VAL makes the first frame's mean the first minimum.
            double quietestMean = HUGE_VAL;
            for (int32_t n = 0; n < frames; ++n)
            {
                const auto [left, right] = noise.next();
                // The pair gets a pre-rectified value, while the single detectors get the raw
                // samples through track.
                const __m128d rectified =
                    EnvelopeDetector::rectifyPair(held[0].squares(), _mm_set_pd(right, left));
                const __m128d y = unflushed ? pair.trackRectified<false>(rectified)
                                            : pair.trackRectified<true>(rectified);
                ASSERT_EQ(low(y), single[0].track(left)) << run << " frame " << n;
                ASSERT_EQ(high(y), single[1].track(right)) << run << " frame " << n;
                // The lowest, over the run's frames, of the mean of the two single detectors'
                // levels.
                quietestMean = std::min(quietestMean, (single[0].levelOf(single[0].envelope) +
                                                       single[1].levelOf(single[1].envelope)) *
                                                          0.5);
            }
            ASSERT_LE(pair.meanLevelFloor(), quietestMean) << run;
            // After settleLevels and store, each held output must equal levelOf applied to its
            // envelope.
            pair.settleLevels();
            pair.store();
            for (int32_t channel = 0; channel < 2; ++channel)
            {
                ASSERT_EQ(held[channel].envelope, single[channel].envelope) << run;
                ASSERT_EQ(held[channel].output, single[channel].levelOf(single[channel].envelope));
            }
        }
        // At least 100 of the 1200 runs must take each path, so both are exercised.
        EXPECT_GT(unflushedRuns, 100);
        EXPECT_GT(flushedRuns, 100);
    }
}

// Compares the raw bytes, so NaN matches a NaN with the same bits and -0.0 differs from 0.0.
// ASSERT_EQ would fail on any NaN.
bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A pair stepped in the order of its attack and release gives what the single detectors give,
// bit for bit, for attacks faster, slower, as fast as and instant next to the release; through
// NaN and infinite input, and in runs with and without the flush. Its floors follow.
TEST(StereoPairs, PairsSteppedInTheirAttackOrderEqualBothDetectors)
{
    using Order = EnvelopePair::AttackOrder;
    // The cases include an instant attack, an instant release, and equal times under both orders.
    const struct
    {
        double attackMs;
        double releaseMs;
        Order order;
    } cases[] = {{0.1, 15.0, Order::noSlowerThanRelease},  {0.0, 15.0, Order::noSlowerThanRelease},
                 {20.0, 15.0, Order::noFasterThanRelease}, {15.0, 15.0, Order::noFasterThanRelease},
                 {15.0, 15.0, Order::noSlowerThanRelease}, {20.0, 0.0, Order::noFasterThanRelease}};
    for (const auto& c : cases)
    {
        EnvelopeDetector single[2];
        EnvelopeDetector held[2];
        for (EnvelopeDetector* detector : {&single[0], &single[1], &held[0], &held[1]})
            detector->init(48000.0, c.attackMs, c.releaseMs, true, EnvelopeDetector::rootMeanSquare,
                           false);
        StereoNoise noise;
        for (int32_t run = 0; run < 600; ++run)
        {
            const int32_t frames = 1 + run % 64;
            EnvelopePair pair(held[0], held[1]);
            // A second pair from the same detectors, stepped by plain trackRectified. Only its
            // floor is compared, as the expected floor.
            EnvelopePair reference(held[0], held[1]);
            const bool unflushed = pair.staysNormalWithin(frames);
            for (int32_t n = 0; n < frames; ++n)
            {
                auto [left, right] = noise.next();
                // Infinite input, then NaN, each followed by fresh detectors (a NaN envelope
                // stays NaN).
                if (run == 200 && n == 0)
                    left = HUGE_VAL;
                if (run == 400 && n == 0)
                    right = std::nan("");
                // The squares are formed here: an infinite input squares to infinity, and a NaN
                // stays NaN.
                const __m128d squares = _mm_set_pd(right * right, left * left);
                const __m128d y =
                    c.order == Order::noSlowerThanRelease
                        ? (unflushed
                               ? pair.trackRectifiedInOrder<Order::noSlowerThanRelease, false>(
                                     squares)
                               : pair.trackRectifiedInOrder<Order::noSlowerThanRelease>(squares))
                        : (unflushed
                               ? pair.trackRectifiedInOrder<Order::noFasterThanRelease, false>(
                                     squares)
                               : pair.trackRectifiedInOrder<Order::noFasterThanRelease>(squares));
                reference.trackRectified(squares);
                ASSERT_TRUE(sameBits(low(y), single[0].track(left)))
                    << c.attackMs << "/" << c.releaseMs << " run " << run << " frame " << n;
                ASSERT_TRUE(sameBits(high(y), single[1].track(right)))
                    << c.attackMs << "/" << c.releaseMs << " run " << run << " frame " << n;
            }
            // The in-order pair's floor must match the plain pair's bit for bit.
            ASSERT_TRUE(sameBits(pair.meanLevelFloor(), reference.meanLevelFloor())) << run;
            pair.settleLevels();
            pair.store();
            // Once the runs after the infinite and NaN inputs end, both sets of detectors restart
            // from zero envelopes, so later runs start finite.
            if (run == 201 || run == 401)
                for (int32_t channel = 0; channel < 2; ++channel)
                    single[channel].envelope = held[channel].envelope = 0.0;
        }
    }
}

// The echo level and echo envelope pairs stepped as one four-lane vector give what the two pairs
// give on their own, bit for bit, in runs with and without the flush, including infinite and
// NaN input; stored back, the pairs carry on with the same envelopes and floors. Compiled for
// AVX as a whole, since the quad's four-lane values cannot leave such code.
[[gnu::target("avx")]] void expectQuadToEqualTwoHeldPairs()
{
    // Two pairs per group: detectors 0 and 1 with 0.1/0.4 ms, and detectors 2 and 3 with 5/300 ms.
    EnvelopeDetector apart[4];
    EnvelopeDetector together[4];
    for (EnvelopeDetector* group : {apart, together})
    {
        group[0].init(48000.0, 0.1, 0.4, true, EnvelopeDetector::rootMeanSquare, false);
        group[1].init(48000.0, 0.1, 0.4, true, EnvelopeDetector::rootMeanSquare, false);
        group[2].init(48000.0, 5.0, 300.0, true, EnvelopeDetector::rootMeanSquare, false);
        group[3].init(48000.0, 5.0, 300.0, true, EnvelopeDetector::rootMeanSquare, false);
    }
    StereoNoise noise;
    int32_t unflushedRuns = 0;
    for (int32_t run = 0; run < 1200; ++run)
    {
        const int32_t frames = 1 + run % 64;
        EnvelopePair firstApart(apart[0], apart[1]);
        EnvelopePair secondApart(apart[2], apart[3]);
        EnvelopePair firstTogether(together[0], together[1]);
        EnvelopePair secondTogether(together[2], together[3]);
        // A run skips the flush only when both pairs allow it. The quad uses the same flag.
        const bool unflushed =
            firstApart.staysNormalWithin(frames) && secondApart.staysNormalWithin(frames);
        unflushedRuns += unflushed ? 1 : 0;
        // The quad is built from the Together pairs. The Apart pairs are stepped on their own as
        // the expected values.
        EnvelopeQuad quad(firstTogether, secondTogether);
        for (int32_t n = 0; n < frames; ++n)
        {
            auto [left, right] = noise.next();
            if (run == 650 && n == 1)
                right = HUGE_VAL;
            if (run == 700 && n == 3)
                left = std::nan("");
            // Both pairs, and both halves of the quad, get the same squares each frame.
            const __m128d squares = _mm_set_pd(right * right, left * left);
            const __m128d first = unflushed ? firstApart.trackRectified<false>(squares)
                                            : firstApart.trackRectified<true>(squares);
            const __m128d second = unflushed ? secondApart.trackRectified<false>(squares)
                                             : secondApart.trackRectified<true>(squares);
            const __m256d both = unflushed ? quad.trackRectified<false>(squares)
                                           : quad.trackRectified<true>(squares);
            const __m128d quadFirst = EnvelopeQuad::lowHalf(both);
            const __m128d quadSecond = EnvelopeQuad::highHalf(both);
            ASSERT_TRUE(sameBits(low(quadFirst), low(first)) &&
                        sameBits(high(quadFirst), high(first)))
                << run << " frame " << n;
            ASSERT_TRUE(sameBits(low(quadSecond), low(second)) &&
                        sameBits(high(quadSecond), high(second)))
                << run << " frame " << n;
        }
        // Writes the quad's state back into the two Together pairs. They then settle and store
        // into their detectors just like the Apart pairs.
        quad.store(firstTogether, secondTogether);
        ASSERT_EQ(firstTogether.meanLevelFloor(), firstApart.meanLevelFloor()) << run;
        ASSERT_EQ(secondTogether.meanLevelFloor(), secondApart.meanLevelFloor()) << run;
        for (EnvelopePair* pair : {&firstApart, &secondApart, &firstTogether, &secondTogether})
        {
            pair->settleLevels();
            pair->store();
        }
        for (int32_t d = 0; d < 4; ++d)
            ASSERT_TRUE(sameBits(together[d].envelope, apart[d].envelope))
                << run << " detector " << d;
    }
    EXPECT_GT(unflushedRuns, 100);
    // The flush path must also occur: between 100 and 1100 of the 1200 runs skip it.
    EXPECT_LT(unflushedRuns, 1100);
}

TEST(StereoPairs, QuadEqualsTwoHeldPairs)
{
    // Checked at run time, because the function below is compiled for AVX and must only be called
    // on a processor that has it.
    if (!EnvelopeQuad::hasAvx())
        GTEST_SKIP() << "the processor has no AVX";
    expectQuadToEqualTwoHeldPairs();
}

TEST(StereoPairs, CoefficientPairEqualsTwoStages)
{
    // Every combination of the seven angles, up to quarterTurn, is tried with each of four q
    // values, 196 cases in all.
    const double angles[] = {1e-6, 0.003, 0.1, 0.5, 1.0, 1.4, Trapezoidal::quarterTurn};
    for (const double q : {0.05, 0.707, 2.0, 4.0})
        for (const double first : angles)
            for (const double second : angles)
            {
                Trapezoidal stages[2];
                stages[0].setCoefficients(first, q);
                stages[1].setCoefficients(second, q);
                const Trapezoidal::CoefficientPair pair =
                    Trapezoidal::coefficientPairWithinQuarterTurn(_mm_set_pd(second, first),
                                                                  1.0 / q);
                EXPECT_EQ(low(pair.g0), stages[0].g0) << first << " q " << q;
                EXPECT_EQ(low(pair.g1), stages[0].g1) << first << " q " << q;
                EXPECT_EQ(low(pair.g2), stages[0].g2) << first << " q " << q;
                EXPECT_EQ(high(pair.g0), stages[1].g0) << second << " q " << q;
                EXPECT_EQ(high(pair.g1), stages[1].g1) << second << " q " << q;
                EXPECT_EQ(high(pair.g2), stages[1].g2) << second << " q " << q;
            }
}

TEST(StereoPairs, AllpassPairEqualsBothLines)
{
    struct Lines
    {
        AllpassLine left;
        AllpassLine right;
    };
    for (const bool filteredFeedback : {false, true})
    {
        for (const int32_t length : {1, 7, 113})
        {
            Lines single;
            Lines paired;
            for (AllpassLine* line : {&single.left, &single.right, &paired.left, &paired.right})
            {
                // Every line gets room for two more samples than its delay.
                line->allocate(length + 2);
                line->setDelaySamples(length);
                line->useFilteredFeedback = filteredFeedback;
            }
            // Different coefficients per channel, so a swap of lanes would show.
            single.left.coefficient = paired.left.coefficient = 0.7;
            single.right.coefficient = paired.right.coefficient = -0.6;
            StereoNoise noise;
            StereoNoise feedback(17);
            for (int32_t n = 0; n < framesToCompare; ++n)
            {
                const auto [left, right] = noise.next();
                const auto [fedBackLeft, fedBackRight] = feedback.next();
                // The single lines read their feedback from filteredSample. The pair gets the same
                // values as its delayed argument.
                single.left.filteredSample = fedBackLeft;
                single.right.filteredSample = fedBackRight;
                // Without filtered feedback, the delayed input is each paired line's own
                // pendingSample, taken before the tick.
                const __m128d delayed = filteredFeedback ? _mm_set_pd(fedBackRight, fedBackLeft)
                                                         : _mm_set_pd(paired.right.pendingSample(),
                                                                      paired.left.pendingSample());
                const __m128d y = AllpassLine::tickPair(paired.left, paired.right,
                                                        _mm_set_pd(right, left), delayed);
                ASSERT_EQ(low(y), single.left.tick(left)) << length << " frame " << n;
                ASSERT_EQ(high(y), single.right.tick(right)) << length << " frame " << n;
            }
        }
    }
}
