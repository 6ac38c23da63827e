// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dsp/EchoLinePair.h"
#include "dsp/EnvelopePair.h"

#include <emmintrin.h>

#include <cstdint>

namespace ZarnikCore
{

// The engine's six level detectors over a run of frames, in registers until stored: the input
// pair, whose level arms the lines' reverse windows, and the echo level and echo envelope pairs
// of the delayed signals, which guard a feedback above 1 and end reverse playback.
struct LevelRun
{
    EnvelopePair input;
    EnvelopePair echoLevel;
    EnvelopePair echoEnvelope;

    void store() const
    {
        input.store();
        echoLevel.store();
        echoEnvelope.store();
    }
    bool staysNormalWithin(int32_t frames) const
    {
        return input.staysNormalWithin(frames) && echoLevel.staysNormalWithin(frames) &&
               echoEnvelope.staysNormalWithin(frames);
    }

    // The input level of a frame, handed to both lines.
    void measureInput(double xL, double xR, EchoLinePair& lines)
    {
        handInputLevel(meanOfLanes(input.detect(_mm_set_pd(xR, xL))), lines);
    }
    // The levels of the delayed samples the lines have just read, handed to both lines.
    void measureEchoes(EchoLinePair& lines)
    {
        // Only "at or above 0 dB" matters to the runaway guard, so the level stays a mean square.
        const __m128d echoes = _mm_set_pd(lines.right.pendingSample(), lines.left.pendingSample());
        const __m128d meanSquares = echoLevel.track(echoes);
        handEchoLevels(meanSquares, meanOfLanes(echoEnvelope.detect(echoes)), lines);
    }

    static void handInputLevel(double level, EchoLinePair& lines)
    {
        lines.left.inputLevel = level;
        lines.right.inputLevel = level;
    }
    // The echo mean squares (the left line's in the low lane) and the mean envelope of both.
    static void handEchoLevels(__m128d meanSquares, double envelope, EchoLinePair& lines)
    {
        _mm_storel_pd(&lines.left.echoMeanSquare, meanSquares);
        _mm_storeh_pd(&lines.right.echoMeanSquare, meanSquares);
        lines.left.echoEnvelope = envelope;
        lines.right.echoEnvelope = envelope;
    }
    static double meanOfLanes(__m128d pair)
    {
        return (_mm_cvtsd_f64(_mm_unpackhi_pd(pair, pair)) + _mm_cvtsd_f64(pair)) * 0.5;
    }
};

} // namespace ZarnikCore
