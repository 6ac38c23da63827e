// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace ZarnikCore
{

// Circular delay buffer with feedback, used by the echo lines, the chorus and the diffusion
// allpasses. The delay is whole samples plus an optional linear interpolation toward one more
// sample. Storage is allocated only while preparing; stepping never allocates.
class DelayLine
{
public:
    DelayLine() = default;
    virtual ~DelayLine() = default;
    DelayLine(const DelayLine&) = delete;
    DelayLine& operator=(const DelayLine&) = delete;

    // Set through setDelaySamples.
    double delaySamples = 0.0;
    double feedback = 0.0;
    // Ping-pong: the buffer records input + crossInput instead of input + feedback.
    bool crossInputMode = false;
    double crossInput = 0.0;
    // Feedback taken from filteredSample (supplied by the owner) instead of the line output.
    bool useFilteredFeedback = false;
    double filteredSample = 0.0;
    bool interpolate = true;
    // Mean square of the delayed signal, written by the owner; the runaway guard lowers a
    // feedback above 1 while this is at or above full scale (0 dB).
    double echoMeanSquare = 0.0;

    // Replaces the buffer by a zeroed one of `samples` entries with both indices at 0.
    void allocate(int32_t samples);
    // Zeroes the buffer and the indices and re-applies the current delay.
    virtual void clear();
    // Limited to 0 .. size - 1 so that every read stays inside the buffer. Inline: the chorus
    // sets its delays every sample.
    virtual void setDelaySamples(double d)
    {
        delaySamples = std::isnan(d) ? 0.0 : std::max(d, 0.0);
        delaySamples = std::min(delaySamples, size > 0 ? static_cast<double>(size - 1)
                                                       : static_cast<double>(INT32_MAX));
        // The delay is now 0 .. INT32_MAX, where truncation is floor without a library call.
        wholeDelay = static_cast<int32_t>(delaySamples);
        fraction = delaySamples - static_cast<double>(wholeDelay);
        readIndex = wrappedBehind(writeIndex, wholeDelay);
    }
    double step(double input, double altInput, bool useAlt)
    {
        const double x = useAlt ? altInput : input;
        const bool passThrough = delaySamples < 1.0;
        const double output = passThrough ? x : pending;
        if (buffer != nullptr)
        {
            const double feedbackSource = useFilteredFeedback ? filteredSample : output;
            buffer[writeIndex] =
                crossInputMode ? x + crossInput : recorded(feedbackSource, feedback, x);
            if (++writeIndex >= size)
                writeIndex = 0;
            if (++readIndex >= size)
                readIndex = 0;
            pending = passThrough ? x : delayedSample();
        }
        else
            pending = passThrough ? x : 0.0;
        guardAgainstRunaway();
        return output;
    }
    // step(input[i], 0, false) for `frames` inputs: output[i] is what step returns, delayed[i]
    // the pending sample after it. A feedback above 1 needs the echo level of every frame
    // for its runaway guard, which the owner measures between steps: this is for the others.
    void stepRun(const double* input, double* output, double* delayed, int32_t frames)
    {
        if (!stepsPlainly())
        {
            for (int32_t i = 0; i < frames; ++i)
            {
                output[i] = step(input[i], 0.0, false);
                delayed[i] = pending;
            }
            return;
        }
        if (interpolates())
            recordAndRead<true>(input, output, delayed, frames);
        else
            recordAndRead<false>(input, output, delayed, frames);
    }
    // A delay of a sample or more recording its input plus its feedback (at most 1) from its
    // own output: each step writes one sample and reads one, nothing else.
    bool stepsPlainly() const
    {
        return buffer != nullptr && !(delaySamples < 1.0) && !crossInputMode &&
               !useFilteredFeedback && !(feedback > 1.0);
    }
    // Each read blends the sample the read index reaches with the one before it.
    bool interpolates() const { return fraction != 0.0 && interpolate; }
    double delayFraction() const { return fraction; }
    // Where step moves an index: one on, wrapping to 0 at size.
    int32_t indexAfter(int32_t index) const { return index + 1 >= size ? 0 : index + 1; }
    // The echo level in dB (RMS), -120 for silence.
    double echoLevelDb() const;

    // The line's state, which only its own steps change: the delayed sample the next step
    // outputs, where the next step writes and reads, the buffer's length and its samples.
    double pendingSample() const { return pending; }
    int32_t writePosition() const { return writeIndex; }
    int32_t readPosition() const { return readIndex; }
    int32_t length() const { return size; }
    double sampleAt(int32_t index) const { return buffer[index]; }

    // What a step records from the echo it outputs and its input, and what a read between two
    // recorded samples gives: every way of stepping a line (for one value or a vector of them)
    // computes these two here, so that all of them give the same numbers.
    template <typename Value> static Value recorded(Value echo, Value gain, Value input)
    {
        return echo * gain + input;
    }
    template <typename Value>
    static Value blended(Value newer, Value older, Value newerWeight, Value olderWeight)
    {
        return newerWeight * newer + olderWeight * older;
    }

protected:
    int32_t wrappedBehind(int32_t index, int32_t distance) const
    {
        const int32_t behind = index - distance;
        return behind < 0 ? behind + size : behind;
    }
    int32_t wholeDelaySamples() const { return wholeDelay; }

    double* buffer = nullptr;
    int32_t readIndex = 0;
    int32_t writeIndex = 0;
    int32_t size = 0;
    double pending = 0.0;

private:
    double delayedSample() const
    {
        if (!interpolates())
            return buffer[readIndex];
        const int32_t older = readIndex == 0 ? size - 1 : readIndex - 1;
        return blended(buffer[readIndex], buffer[older], 1.0 - fraction, fraction);
    }

    // The body of step for a delay of one sample or more, indices and values in registers.
    template <bool interpolated>
    void recordAndRead(const double* input, double* output, double* delayed, int32_t frames)
    {
        // Copies, since stores into the buffer could otherwise alias the members.
        double* const samples = buffer;
        const int32_t length = size;
        const double gain = feedback;
        const double f = fraction;
        double next = pending;
        int32_t write = writeIndex;
        int32_t read = readIndex;
        for (int32_t i = 0; i < frames;)
        {
            // A stretch shorter than the delay in which neither index wraps reads only samples
            // written before it, so it can read and write two frames at a time.
            const int32_t stretch =
                std::min({frames - i, length - write, length - 1 - read, wholeDelay - 1});
            if (stretch > 1)
            {
                const Stretch run{samples + read + 1, samples + write, input + i, output + i,
                                  delayed + i};
                next = recordStretch<interpolated>(run, stretch, next, gain, f);
                write = write + stretch == length ? 0 : write + stretch;
                read += stretch;
                i += stretch;
                continue;
            }
            output[i] = next;
            samples[write] = recorded(next, gain, input[i]);
            write = write + 1 == length ? 0 : write + 1;
            const int32_t older = read;
            read = read + 1 == length ? 0 : read + 1;
            next =
                interpolated ? blended(samples[read], samples[older], 1.0 - f, f) : samples[read];
            delayed[i] = next;
            ++i;
        }
        writeIndex = write;
        readIndex = read;
        pending = next;
    }

    // One stretch of recordAndRead: the samples it reads (from the one the first frame reads,
    // with the one before it for the interpolation) and writes, and the frames' arrays.
    struct Stretch
    {
        const double* newest;
        double* written;
        const double* input;
        double* output;
        double* delayed;
    };

    // Each frame's output is the delayed sample of the frame before (the first one's is
    // `next`); returns the last delayed sample, the next frame's output.
    template <bool interpolated>
    static double recordStretch(const Stretch& run, int32_t frames, double next, double gain,
                                double f)
    {
        const __m128d newerWeight = _mm_set1_pd(1.0 - f);
        const __m128d olderWeight = _mm_set1_pd(f);
        const __m128d gains = _mm_set1_pd(gain);
        const auto delayedPair = [&](int32_t j)
        {
            const __m128d newer = _mm_loadu_pd(run.newest + j);
            return interpolated
                       ? blended(newer, _mm_loadu_pd(run.newest + j - 1), newerWeight, olderWeight)
                       : newer;
        };
        __m128d previous = _mm_set1_pd(next); // the high lane is the frame before's
        int32_t j = 0;
        for (; j + 1 < frames; j += 2)
        {
            const __m128d delayed = delayedPair(j);
            const __m128d output = _mm_shuffle_pd(previous, delayed, 1);
            _mm_storeu_pd(run.delayed + j, delayed);
            _mm_storeu_pd(run.output + j, output);
            _mm_storeu_pd(run.written + j, recorded(output, gains, _mm_loadu_pd(run.input + j)));
            previous = delayed;
        }
        double last = _mm_cvtsd_f64(_mm_unpackhi_pd(previous, previous));
        if (j < frames)
        {
            const double newer = run.newest[j];
            const double delayed =
                interpolated ? blended(newer, run.newest[j - 1], 1.0 - f, f) : newer;
            run.delayed[j] = delayed;
            run.output[j] = last;
            run.written[j] = recorded(last, gain, run.input[j]);
            last = delayed;
        }
        return last;
    }

    void guardAgainstRunaway()
    {
        // A feedback above 1 is walked back while the echo is at or above full scale (0 dB).
        if (feedback > 1.0 && echoMeanSquare >= 1.0)
            feedback -= 0.001;
    }

    std::vector<double> storage;
    int32_t wholeDelay = 0;
    double fraction = 0.0;
};

} // namespace ZarnikCore
