// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dsp/EchoLine.h"
#include "dsp/StereoChunk.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace ZarnikCore
{

// The delay's two echo lines and what they record: each line its own channel, the mid/side
// form of the input, or ping-pong, where the echoes cross from one line to the other. Every
// way of stepping the lines is here or in the lines themselves.
class EchoLinePair
{
public:
    enum class Routing : int32_t
    {
        normal,
        midSide,
        pingPong
    };

    EchoLine left;
    EchoLine right;

    void setRouting(Routing newRouting);
    Routing routing() const { return current; }
    // 0..2: how much of the side signal the lines record in mid/side.
    void setSideWidth(double width) { sideWidth = width; }

    // What the left and right lines record in mid/side.
    std::pair<double, double> midSideInputs(double xL, double xR) const
    {
        const double side = sideWidth * 0.5 * (xL - xR);
        const double mid = (xL + xR) * 0.5;
        return {side + mid, mid - side};
    }

    // One frame of input through the lines as routed, returning their outputs; withReverse
    // also blends each line's reverse playback into its output and tracks its reverse state.
    template <bool withReverse> std::pair<double, double> step(double xL, double xR)
    {
        const auto echo = [](EchoLine& line, double in, double alt, bool useAlt)
        { return withReverse ? line.processEcho(in, alt, useAlt) : line.step(in, alt, useAlt); };
        switch (current)
        {
        case Routing::normal:
            return {echo(left, xL, 0.0, false), echo(right, xR, 0.0, false)};
        case Routing::midSide:
        {
            const auto [lineL, lineR] = midSideInputs(xL, xR);
            return {echo(left, lineL, 0.0, false), echo(right, lineR, 0.0, false)};
        }
        case Routing::pingPong:
        {
            // The left line records the mono sum plus the right echo scaled by the right
            // feedback, the right line only the left echo: echoes alternate left, right, left.
            const double rightEcho =
                right.useFilteredFeedback ? right.filteredSample : right.pendingSample();
            left.crossInput = rightEcho * right.feedback;
            right.crossInput = left.pendingSample();
            const double wL = echo(left, xL, (xL + xR) * pingPongInputScale, true);
            return {wL, echo(right, xR, 0.0, true)};
        }
        }
        return {0.0, 0.0};
    }

    // Each line steps through `frames` frames of its own input, its outputs into `outputs`
    // and its delayed sample after each step into `delayed`.
    void stepEachLine(const StereoChunk& recorded, StereoChunk& outputs, StereoChunk& delayed,
                      int32_t frames);

    // Both lines step plainly (see DelayLine::stepsPlainly) and read alike, so a PlainRun may
    // step them together.
    bool stepPlainlyTogether() const
    {
        return left.stepsPlainly() && right.stepsPlainly() &&
               left.interpolates() == right.interpolates();
    }

    template <bool interpolated> class PlainRun;

private:
    static constexpr double pingPongInputScale = 0.707;

    Routing current = Routing::normal;
    double sideWidth = 1.0;
};

// Both lines' plain steps, one frame at a time with the left line in the low lanes, their
// indices and delayed samples in registers until store(): for a loop that does other work
// between the steps. The frames come in stretches in which no index wraps:
//     for (i = 0; i < frames;) { n = startStretch(frames - i); step(0..n-1); endStretch(n); }
// Each step outputs output(), records it times the feedback plus its input and reads the next
// delayed sample, as DelayLine::step does for one line.
template <bool interpolated> class EchoLinePair::PlainRun
{
public:
    explicit PlainRun(EchoLinePair& lines)
        : left(lines.left), right(lines.right), samplesLeft(left.buffer),
          samplesRight(right.buffer), lengthLeft(left.size), lengthRight(right.size),
          feedbacks(_mm_set_pd(right.feedback, left.feedback)),
          newerWeights(_mm_set_pd(1.0 - right.delayFraction(), 1.0 - left.delayFraction())),
          olderWeights(_mm_set_pd(right.delayFraction(), left.delayFraction())),
          writeLeft(left.writeIndex), writeRight(right.writeIndex), readLeft(left.readIndex),
          readRight(right.readIndex), next(_mm_set_pd(right.pending, left.pending))
    {
    }

    // Starts a stretch of at most `frames` frames and returns its length (at least 1).
    int32_t startStretch(int32_t frames)
    {
        const int32_t newerLeft = left.indexAfter(readLeft);
        const int32_t newerRight = right.indexAfter(readRight);
        recordLeft = samplesLeft + writeLeft;
        recordRight = samplesRight + writeRight;
        readsLeft = samplesLeft + newerLeft;
        readsRight = samplesRight + newerRight;
        older = interpolated ? _mm_set_pd(samplesRight[readRight], samplesLeft[readLeft])
                             : _mm_setzero_pd();
        return std::min({frames, lengthLeft - writeLeft, lengthLeft - newerLeft,
                         lengthRight - writeRight, lengthRight - newerRight});
    }

    // What the next step outputs: the delayed samples the previous one read.
    __m128d output() const { return next; }

    // Step k of the stretch, recording `input`; returns the delayed samples it reads.
    __m128d step(int32_t k, __m128d input)
    {
        const __m128d record = DelayLine::recorded(next, feedbacks, input);
        _mm_storel_pd(recordLeft + k, record);
        _mm_storeh_pd(recordRight + k, record);
        const __m128d newer = _mm_loadh_pd(_mm_load_sd(readsLeft + k), readsRight + k);
        next = interpolated ? DelayLine::blended(newer, older, newerWeights, olderWeights) : newer;
        older = newer;
        return next;
    }

    void endStretch(int32_t stretch)
    {
        writeLeft = writeLeft + stretch == lengthLeft ? 0 : writeLeft + stretch;
        writeRight = writeRight + stretch == lengthRight ? 0 : writeRight + stretch;
        readLeft = static_cast<int32_t>(readsLeft - samplesLeft) + stretch - 1;
        readRight = static_cast<int32_t>(readsRight - samplesRight) + stretch - 1;
    }

    // Hands the indices and delayed samples back to the lines.
    void store()
    {
        left.writeIndex = writeLeft;
        right.writeIndex = writeRight;
        left.readIndex = readLeft;
        right.readIndex = readRight;
        _mm_storel_pd(&left.pending, next);
        _mm_storeh_pd(&right.pending, next);
    }

private:
    EchoLine& left;
    EchoLine& right;
    // Copies, since stores into the buffers could otherwise alias the lines' members.
    double* const samplesLeft;
    double* const samplesRight;
    const int32_t lengthLeft;
    const int32_t lengthRight;
    const __m128d feedbacks;
    const __m128d newerWeights;
    const __m128d olderWeights;
    int32_t writeLeft;
    int32_t writeRight;
    int32_t readLeft;
    int32_t readRight;
    __m128d next;
    __m128d older = _mm_setzero_pd();
    double* recordLeft = nullptr;
    double* recordRight = nullptr;
    const double* readsLeft = nullptr;
    const double* readsRight = nullptr;
};

} // namespace ZarnikCore
