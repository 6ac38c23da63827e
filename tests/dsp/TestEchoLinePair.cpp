// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/EchoLinePair.h"

#include <gtest/gtest.h>

#include <emmintrin.h>

#include <cstdint>

using ZarnikCore::EchoLine;
using ZarnikCore::EchoLinePair;
using ZarnikCore::StereoChunk;

namespace
{

// `frames` frames through a PlainRun the way a caller's loop takes them, stretch by stretch.
template <bool interpolated>
void stepTogether(EchoLinePair& lines, const StereoChunk& input, StereoChunk& outputs,
                  StereoChunk& delayed, int32_t frames)
{
    // PlainRun is driven in stretches. startStretch is given the frames left and returns how many
    // to step now, and each frame takes output() before step(k, input), where k counts within the
    // stretch. endStretch closes each stretch, and store() comes last, before the lines are
    // compared.
    EchoLinePair::PlainRun<interpolated> run(lines);
    for (int32_t i = 0; i < frames;)
    {
        const int32_t stretch = run.startStretch(frames - i);
        for (int32_t k = 0; k < stretch; ++k, ++i)
        {
            const __m128d output = run.output();
            // _mm_set_pd puts its second argument in the low lane, so the left sample is low and
            // the right high, matching the storel/storeh pairs below.
            const __m128d next = run.step(k, _mm_set_pd(input.right[i], input.left[i]));
            _mm_storel_pd(outputs.left + i, output);
            _mm_storeh_pd(outputs.right + i, output);
            _mm_storel_pd(delayed.left + i, next);
            _mm_storeh_pd(delayed.right + i, next);
        }
        run.endStretch(stretch);
    }
    run.store();
}

// Two lines count as the same when their write and read positions and their pending sample are
// equal.
void expectSameLine(const EchoLine& a, const EchoLine& b)
{
    EXPECT_EQ(a.writePosition(), b.writePosition());
    EXPECT_EQ(a.readPosition(), b.readPosition());
    EXPECT_EQ(a.pendingSample(), b.pendingSample());
}

} // namespace

// Both lines stepped together must give what each line's own steps give: the outputs, the
// delayed samples, the lines' positions and every recorded sample, with whole and fractional
// delays, delays of a sample or two, and buffers of different lengths that wrap at different
// frames.
TEST(EchoLinePair, PlainRunStepsBothLinesAsTheirOwnStepsDo)
{
    // Whole and fractional delays, delays of one and two samples in 13- and 31-sample buffers, and
    // buffer sizes of 150 and 151, so the two lines wrap at different frames.
    const struct
    {
        double delayLeft;
        double delayRight;
        int32_t sizeLeft;
        int32_t sizeRight;
    } cases[] = {
        {17.0, 63.0, 150, 150},
        {64.5, 3.25, 150, 97},
        {1.0, 2.0, 13, 31},
        {120.75, 148.5, 150, 151},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.delayLeft << "/" << c.delayRight << " in "
                                        << c.sizeLeft << "/" << c.sizeRight);
        EchoLinePair together;
        EchoLinePair single;
        for (EchoLinePair* lines : {&together, &single})
        {
            lines->left.allocate(c.sizeLeft);
            lines->right.allocate(c.sizeRight);
            lines->left.setDelaySamples(c.delayLeft);
            lines->right.setDelaySamples(c.delayRight);
            lines->left.feedback = 0.7;
            lines->right.feedback = 0.4;
        }
        // The test requires the pair to report that it can be stepped together before PlainRun is
        // used.
        ASSERT_TRUE(together.stepPlainlyTogether());
        uint32_t noise = 7;
        for (int32_t runNumber = 0; runNumber < 40; ++runNumber)
        {
            const int32_t frames = 1 + (runNumber * 29) % StereoChunk::capacity;
            StereoChunk input;
            for (int32_t i = 0; i < frames; ++i)
                for (double* channel : {input.left, input.right})
                {
                    noise = noise * 1664525u + 1013904223u;
                    // The top 24 bits of the generator state divided by 2^24 give a value in [0,
                    // 1), shifted to [-0.5, 0.5).
                    channel[i] = static_cast<double>(noise >> 8) / 16777216.0 - 0.5;
                }
            StereoChunk outputs;
            StereoChunk delayed;
            // The template argument follows whether the left line interpolates.
            if (together.left.interpolates())
                stepTogether<true>(together, input, outputs, delayed, frames);
            else
                stepTogether<false>(together, input, outputs, delayed, frames);
            for (int32_t i = 0; i < frames; ++i)
            {
                // The reference is each line's own step with no extra input; its output and the
                // pendingSample it leaves must equal the pair's values exactly.
                ASSERT_EQ(outputs.left[i], single.left.step(input.left[i], 0.0, false)) << i;
                ASSERT_EQ(outputs.right[i], single.right.step(input.right[i], 0.0, false)) << i;
                ASSERT_EQ(delayed.left[i], single.left.pendingSample()) << i;
                ASSERT_EQ(delayed.right[i], single.right.pendingSample()) << i;
            }
            expectSameLine(together.left, single.left);
            expectSameLine(together.right, single.right);
        }
        // After the last run every recorded sample in both buffers must match, not only the
        // positions.
        for (int32_t n = 0; n < c.sizeLeft; ++n)
            ASSERT_EQ(together.left.sampleAt(n), single.left.sampleAt(n)) << n;
        for (int32_t n = 0; n < c.sizeRight; ++n)
            ASSERT_EQ(together.right.sampleAt(n), single.right.sampleAt(n)) << n;
    }
}
