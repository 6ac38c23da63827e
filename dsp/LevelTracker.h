// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dsp/EnvelopeDetector.h"
#include "dsp/MixGains.h"
#include "dsp/StereoChunk.h"

#include <cstdint>

namespace ZarnikCore
{

class EchoLinePair;
struct LevelRun;

// The engine's level detectors and what follows from them: the input level, which arms the
// lines' reverse windows, and the level and envelope of the delayed signals, which guard a
// feedback above 1 and end reverse playback. Over a chunk, one pass measures the levels (with
// the mix of the chunk or the lines' steps filling its waits when asked), and the reverse state
// of both lines follows from them.
class LevelTracker
{
public:
    LevelTracker();

    void prepare(double sampleRateHz);
    // Where the processor has AVX the level pass runs four lanes wide, with the lines' steps
    // inside it; this turns that off (or back on, where AVX exists) to compare the two forms,
    // which give the same numbers.
    void setWidePass(bool wide);
    bool usesWidePass() const { return widePass; }
    // The lines may step inside the chunk's pass: their steps fill its waits.
    bool linesMayStepWithin(const EchoLinePair& lines) const;

    // The detectors over a run of frames, for routing that measures frame by frame.
    LevelRun startRun();

    // What a chunk's pass reads and writes.
    struct Chunk
    {
        const StereoChunk& dry; // the input after its gain
        StereoChunk& delayed;   // each line's delayed samples, written by steps inside the pass
        StereoChunk& processed; // the lines' outputs, replaced by the mix when the pass mixes
        int32_t frames;         // 1..StereoChunk::capacity
        int32_t writeIndexLeft; // the lines' write indices before the chunk's steps
        int32_t writeIndexRight;
    };
    // The levels over a chunk whose lines have stepped, then the lines' reverse state over it
    // and their levels after it. With `mix`, also the mix of the chunk; with `lineInputs`, the
    // lines step inside the pass recording those (lines that linesMayStepWithin allows, with a
    // mix).
    void trackChunk(EchoLinePair& lines, const Chunk& chunk, const MixGains* mix,
                    const StereoChunk* lineInputs);

private:
    EnvelopeDetector inputLeft;
    EnvelopeDetector inputRight;
    EnvelopeDetector echoLevelLeft;
    EnvelopeDetector echoLevelRight;
    EnvelopeDetector echoEnvelopeLeft;
    EnvelopeDetector echoEnvelopeRight;
    bool widePass;
};

} // namespace ZarnikCore
