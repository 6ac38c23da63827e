// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/LevelTracker.h"

#include "dsp/EchoLinePair.h"
#include "dsp/EnvelopeQuad.h"
#include "dsp/LevelRun.h"

#include <emmintrin.h>
#include <immintrin.h>

#include <algorithm>

namespace ZarnikCore
{

namespace
{
// The level detectors' times. The level pass steps each pair in the order of its attack and
// release, which these fix.
struct DetectorTimes
{
    double attackMs;
    double releaseMs;

    constexpr EnvelopePair::AttackOrder order() const
    {
        return attackMs <= releaseMs ? EnvelopePair::AttackOrder::noSlowerThanRelease
                                     : EnvelopePair::AttackOrder::noFasterThanRelease;
    }
};
constexpr DetectorTimes inputDetectorTimes{0.1, 15.0};
constexpr DetectorTimes echoLevelDetectorTimes{20.0, 15.0};
constexpr DetectorTimes echoEnvelopeDetectorTimes{0.0, 15.0};
constexpr EnvelopePair::AttackOrder inputAttackOrder = inputDetectorTimes.order();
constexpr EnvelopePair::AttackOrder echoLevelAttackOrder = echoLevelDetectorTimes.order();
constexpr EnvelopePair::AttackOrder echoEnvelopeAttackOrder = echoEnvelopeDetectorTimes.order();

// A chunk's pass: its frames, and the mix gains in both lanes when it mixes.
struct Pass
{
    const LevelTracker::Chunk& chunk;
    __m128d wetGain;
    __m128d dryGain;

    Pass(const LevelTracker::Chunk& frames, const MixGains& gains)
        : chunk(frames), wetGain(_mm_set1_pd(gains.wet)), dryGain(_mm_set1_pd(gains.dry))
    {
    }

    // The mix of frame i of the wet and dry signals (left in the low lanes) into `processed`.
    void storeMix(int32_t i, __m128d wet, __m128d x) const
    {
        const __m128d mixed = wetGain * wet + dryGain * x;
        _mm_storel_pd(chunk.processed.left + i, mixed);
        _mm_storeh_pd(chunk.processed.right + i, mixed);
    }
};

// Frame i of a chunk, the left sample in the low lane.
__m128d framePair(const StereoChunk& chunk, int32_t i)
{
    return _mm_set_pd(chunk.right[i], chunk.left[i]);
}

// The detectors over the chunk's dry and delayed frames, returning the last echo-level mean
// squares. With `keeping`, each frame's input and echo envelope mean squares into the arrays;
// with `mixing`, also the mix of each frame.
template <bool flushTiny, bool mixing, bool keeping>
__m128d measureLevels(LevelRun& levels, const Pass& pass, __m128d* inputMeanSquares,
                      __m128d* envelopeMeanSquares)
{
    const StereoChunk& dry = pass.chunk.dry;
    const StereoChunk& delayed = pass.chunk.delayed;
    __m128d echoMeanSquares = _mm_setzero_pd();
    for (int32_t i = 0; i < pass.chunk.frames; ++i)
    {
        // The six detectors are all RMS: each sample is squared once for them.
        const __m128d x = framePair(dry, i);
        if constexpr (mixing)
        {
            pass.storeMix(i, framePair(pass.chunk.processed, i), x);
        }
        const __m128d echo = framePair(delayed, i);
        const __m128d echoSquares = echo * echo;
        const __m128d inputMeanSquare =
            levels.input.trackRectifiedInOrder<inputAttackOrder, flushTiny>(x * x);
        echoMeanSquares =
            levels.echoLevel.trackRectifiedInOrder<echoLevelAttackOrder, flushTiny>(echoSquares);
        const __m128d envelopeMeanSquare =
            levels.echoEnvelope.trackRectifiedInOrder<echoEnvelopeAttackOrder, flushTiny>(
                echoSquares);
        if constexpr (keeping)
        {
            inputMeanSquares[i] = inputMeanSquare;
            envelopeMeanSquares[i] = envelopeMeanSquare;
        }
    }
    return echoMeanSquares;
}

// measureLevels with both echo detector pairs in one four-lane vector: the same numbers with
// fewer instructions, on processors with AVX.
template <bool flushTiny, bool mixing, bool keeping>
[[gnu::target("avx")]] __m128d measureLevelsWide(LevelRun& levels, const Pass& pass,
                                                 __m128d* inputMeanSquares,
                                                 __m128d* envelopeMeanSquares)
{
    const StereoChunk& dry = pass.chunk.dry;
    const StereoChunk& delayed = pass.chunk.delayed;
    EnvelopePair input = levels.input;
    EnvelopeQuad echoes(levels.echoLevel, levels.echoEnvelope);
    __m256d echoMeanSquares = _mm256_setzero_pd();
    for (int32_t i = 0; i < pass.chunk.frames; ++i)
    {
        const __m128d x = framePair(dry, i);
        if constexpr (mixing)
        {
            pass.storeMix(i, framePair(pass.chunk.processed, i), x);
        }
        const __m128d echo = framePair(delayed, i);
        const __m128d inputMeanSquare =
            input.trackRectifiedInOrder<inputAttackOrder, flushTiny>(x * x);
        echoMeanSquares = echoes.trackRectified<flushTiny>(echo * echo);
        if constexpr (keeping)
        {
            inputMeanSquares[i] = inputMeanSquare;
            envelopeMeanSquares[i] = EnvelopeQuad::highHalf(echoMeanSquares);
        }
    }
    levels.input.continueFrom(input);
    echoes.store(levels.echoLevel, levels.echoEnvelope);
    return EnvelopeQuad::lowHalf(echoMeanSquares);
}

template <bool mixing, bool keeping>
__m128d levelPass(bool wide, LevelRun& levels, bool flushTiny, const Pass& pass,
                  __m128d* inputMeanSquares, __m128d* envelopeMeanSquares)
{
    if (wide)
        return flushTiny ? measureLevelsWide<true, mixing, keeping>(levels, pass, inputMeanSquares,
                                                                    envelopeMeanSquares)
                         : measureLevelsWide<false, mixing, keeping>(levels, pass, inputMeanSquares,
                                                                     envelopeMeanSquares);
    return flushTiny ? measureLevels<true, mixing, keeping>(levels, pass, inputMeanSquares,
                                                            envelopeMeanSquares)
                     : measureLevels<false, mixing, keeping>(levels, pass, inputMeanSquares,
                                                             envelopeMeanSquares);
}

// The lines' steps, the detectors and the mix in one pass, in the wide form.
template <bool flushTiny, bool interpolated>
[[gnu::target("avx")]] __m128d stepLinesAndMeasureWide(LevelRun& levels, const Pass& pass,
                                                       EchoLinePair& lines,
                                                       const StereoChunk& recorded)
{
    const StereoChunk& dry = pass.chunk.dry;
    StereoChunk& delayed = pass.chunk.delayed;
    const int32_t frames = pass.chunk.frames;
    EnvelopePair input = levels.input;
    EnvelopeQuad echoes(levels.echoLevel, levels.echoEnvelope);
    __m256d echoMeanSquares = _mm256_setzero_pd();
    EchoLinePair::PlainRun<interpolated> steps(lines);
    for (int32_t i = 0; i < frames;)
    {
        const int32_t stretch = steps.startStretch(frames - i);
        for (int32_t k = 0; k < stretch; ++k, ++i)
        {
            const __m128d wet = steps.output();
            const __m128d next = steps.step(k, framePair(recorded, i));
            _mm_storel_pd(delayed.left + i, next);
            _mm_storeh_pd(delayed.right + i, next);

            const __m128d x = framePair(dry, i);
            pass.storeMix(i, wet, x);
            input.trackRectifiedInOrder<inputAttackOrder, flushTiny>(x * x);
            echoMeanSquares = echoes.trackRectified<flushTiny>(next * next);
        }
        steps.endStretch(stretch);
    }
    steps.store();
    levels.input.continueFrom(input);
    echoes.store(levels.echoLevel, levels.echoEnvelope);
    return EnvelopeQuad::lowHalf(echoMeanSquares);
}

__m128d stepLinesAndMeasure(LevelRun& levels, bool flushTiny, const Pass& pass, EchoLinePair& lines,
                            const StereoChunk& recorded)
{
    const bool interpolated = lines.left.interpolates();
    if (flushTiny)
        return interpolated ? stepLinesAndMeasureWide<true, true>(levels, pass, lines, recorded)
                            : stepLinesAndMeasureWide<true, false>(levels, pass, lines, recorded);
    return interpolated ? stepLinesAndMeasureWide<false, true>(levels, pass, lines, recorded)
                        : stepLinesAndMeasureWide<false, false>(levels, pass, lines, recorded);
}
} // namespace

LevelTracker::LevelTracker() : widePass(EnvelopeQuad::hasAvx()) {}

void LevelTracker::prepare(double sampleRateHz)
{
    struct DetectorSetting
    {
        EnvelopeDetector LevelTracker::*detector;
        DetectorTimes times;
        bool decibels;
    };
    // All RMS with analog time constants.
    const DetectorSetting detectorSettings[] = {
        {&LevelTracker::inputLeft, inputDetectorTimes, false},
        {&LevelTracker::inputRight, inputDetectorTimes, false},
        {&LevelTracker::echoLevelLeft, echoLevelDetectorTimes, true},
        {&LevelTracker::echoLevelRight, echoLevelDetectorTimes, true},
        {&LevelTracker::echoEnvelopeLeft, echoEnvelopeDetectorTimes, false},
        {&LevelTracker::echoEnvelopeRight, echoEnvelopeDetectorTimes, false},
    };
    for (const DetectorSetting& setting : detectorSettings)
        (this->*setting.detector)
            .init(sampleRateHz, setting.times.attackMs, setting.times.releaseMs, true,
                  EnvelopeDetector::rootMeanSquare, setting.decibels);
}

void LevelTracker::setWidePass(bool wide)
{
    widePass = wide && EnvelopeQuad::hasAvx();
}

bool LevelTracker::linesMayStepWithin(const EchoLinePair& lines) const
{
    return widePass && lines.stepPlainlyTogether();
}

LevelRun LevelTracker::startRun()
{
    return {{inputLeft, inputRight},
            {echoLevelLeft, echoLevelRight},
            {echoEnvelopeLeft, echoEnvelopeRight}};
}

void LevelTracker::trackChunk(EchoLinePair& lines, const Chunk& chunk, const MixGains* mix,
                              const StereoChunk* lineInputs)
{
    // Each frame's reverse update reads that frame's input level and the echo envelope
    // measured one frame before: the levels first, then the reverse state. The levels of
    // every frame are worked out only when a line's reverse state may change within the run.
    const int32_t frames = chunk.frames;
    if (frames <= 0)
        return;
    EchoLine& left = lines.left;
    EchoLine& right = lines.right;
    const Pass pass(chunk, mix != nullptr ? *mix : MixGains{0.0, 0.0});
    LevelRun levels = startRun();
    const bool flushTiny = !levels.staysNormalWithin(frames);
    // The first pass keeps no levels per frame: stores beside its loads could stall it when
    // their addresses happen to match in the low bits.
    const __m128d echoMeanSquares =
        lineInputs != nullptr ? stepLinesAndMeasure(levels, flushTiny, pass, lines, *lineInputs)
        : mix != nullptr
            ? levelPass<true, false>(widePass, levels, flushTiny, pass, nullptr, nullptr)
            : levelPass<false, false>(widePass, levels, flushTiny, pass, nullptr, nullptr);
    levels.input.settleLevels();
    levels.echoEnvelope.settleLevels();
    const double inputFloor = levels.input.meanLevelFloor();
    const double envelopeFloor = levels.echoEnvelope.meanLevelFloor();
    const bool leftSkipped = left.skipRunAboveFloors(inputFloor, envelopeFloor, frames);
    const bool rightSkipped = right.skipRunAboveFloors(inputFloor, envelopeFloor, frames);
    if (!leftSkipped || !rightSkipped)
    {
        // The same pass again from the same start (the detectors keep it until the levels are
        // stored below), keeping each frame's mean squares.
        alignas(16) __m128d inputMeanSquares[StereoChunk::capacity];
        alignas(16) __m128d envelopeMeanSquares[StereoChunk::capacity];
        LevelRun replay = startRun();
        levelPass<false, true>(widePass, replay, flushTiny, pass, inputMeanSquares,
                               envelopeMeanSquares);
        alignas(16) double inputLevels[StereoChunk::capacity];
        alignas(16) double envelopesLeft[StereoChunk::capacity + 1];
        alignas(16) double envelopesRight[StereoChunk::capacity + 1];
        envelopesLeft[0] = left.echoEnvelope;
        envelopesRight[0] = right.echoEnvelope;
        for (int32_t i = 0; i < frames; ++i)
        {
            inputLevels[i] = LevelRun::meanOfLanes(_mm_sqrt_pd(inputMeanSquares[i]));
            envelopesLeft[i + 1] = envelopesRight[i + 1] =
                LevelRun::meanOfLanes(_mm_sqrt_pd(envelopeMeanSquares[i]));
        }
        if (!leftSkipped)
            left.trackReverseRun(inputLevels, envelopesLeft, chunk.writeIndexLeft, frames);
        if (!rightSkipped)
            right.trackReverseRun(inputLevels, envelopesRight, chunk.writeIndexRight, frames);
    }
    levels.store();
    LevelRun::handInputLevel(LevelRun::meanOfLanes(levels.input.levels()), lines);
    LevelRun::handEchoLevels(echoMeanSquares, LevelRun::meanOfLanes(levels.echoEnvelope.levels()),
                             lines);
}

} // namespace ZarnikCore
