// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dsp/DelayLine.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstdint>

namespace ZarnikCore
{

// One echo line of the delay: a DelayLine plus reverse playback, which replays the most recent
// delay-length of the buffer backwards in back-to-back windows while the echoes last.
class EchoLine : public DelayLine
{
public:
    // The engine's input level (linear), which triggers reverse windows.
    double inputLevel = 0.0;
    double reverseFadeStep = 0.001;
    double reverseAmount = 0.0;
    double reverseTriggerLevel = 0.01;
    double reverseQuietLevel = 0.0031622776601683794; // 10^-2.5
    bool reverseRetrigger = true;
    // Mean level (linear) of both lines' delayed signals; reverse ends when it stays quiet.
    double echoEnvelope = 0.0;

    // Where reverse playback stands: the window's read position and where it turns around,
    // its fade, whether it plays, whether a quiet input has armed a retrigger, and how long
    // the echoes have been quiet.
    struct ReverseState
    {
        int32_t readIndex = 0;
        int32_t stopIndex = 0;
        double fade = 0.0;
        bool active = false;
        bool armed = false;
        int32_t quietCount = 0;

        bool operator==(const ReverseState&) const = default;
    };
    const ReverseState& reverseState() const { return reverse; }

    // Also restarts the reverse window, so a gliding delay restarts it every sample.
    void setDelaySamples(double d) override;
    // Also ends any reverse playback.
    void clear() override;
    double processEcho(double input, double altInput, bool useAlt)
    {
        const double normal = step(input, altInput, useAlt);
        trackReverse(writeIndex);
        if (reverseAmount > 0.0 && delaySamples >= 1.0 && reverse.active)
            return reverseSample() * reverseAmount + (1.0 - reverseAmount) * normal;
        return normal;
    }

    // Advances the reverse state by one frame, as processEcho does after its step. The state
    // keeps evolving while reverse is not heard, so that raising it later plays the same
    // windows. newestIndex is the line's write index after that step.
    void trackReverse(int32_t newestIndex)
    {
        updateReverse(newestIndex);
        advanceReverse(newestIndex);
    }

    // trackReverse for each of `frames` frames, frame i reading inputLevels[i] and
    // echoEnvelopes[i]; writeIndexBefore is the write index before the first frame's step.
    // The read position and the fade-in of a window far from its end move in one go while
    // the levels stay above half the trigger level and the quiet level, where the frames
    // would change nothing else. The caller sets inputLevel and echoEnvelope afterwards.
    void trackReverseRun(const double* inputLevels, const double* echoEnvelopes,
                         int32_t writeIndexBefore, int32_t frames)
    {
        if (levelsKeepReverseSteady(inputLevels, echoEnvelopes, frames) &&
            skipSteadyReverse(frames))
            return;
        int32_t newest = writeIndexBefore;
        for (int32_t i = 0; i < frames; ++i)
        {
            inputLevel = inputLevels[i];
            echoEnvelope = echoEnvelopes[i];
            newest = indexAfter(newest);
            trackReverse(newest);
        }
    }

    // trackReverseRun for a run of `frames` frames whose input levels are all at or above
    // inputLevelFloor and whose echo envelopes at or above echoEnvelopeFloor, when the floors
    // alone show the levels steady and the run far from the window's end. False, changing
    // nothing, when they do not: the caller then runs trackReverseRun with the levels.
    bool skipRunAboveFloors(double inputLevelFloor, double echoEnvelopeFloor, int32_t frames)
    {
        // The run's first frame reads the envelope measured before it, this line's own.
        const bool steady = !(inputLevelFloor < reverseTriggerLevel * 0.5) &&
                            !(echoEnvelopeFloor < reverseQuietLevel) &&
                            !(echoEnvelope < reverseQuietLevel);
        return steady && skipSteadyReverse(frames);
    }

    double reverseSample() const;

private:
    // Steps both lines of a pair together in one loop.
    friend class EchoLinePair;

    ReverseState reverse;

    static constexpr int32_t fadeOutSamples = 100;
    static constexpr double fadeOutFactor = 0.9;

    // No frame arms a retrigger or counts towards the end of the playback.
    bool levelsKeepReverseSteady(const double* inputLevels, const double* echoEnvelopes,
                                 int32_t frames) const
    {
        // Two frames at a time; a NaN level compares as steady, as it does in updateReverse.
        const __m128d arming = _mm_set1_pd(reverseTriggerLevel * 0.5);
        const __m128d quiet = _mm_set1_pd(reverseQuietLevel);
        __m128d unsteady = _mm_setzero_pd();
        int32_t i = 0;
        for (; i + 1 < frames; i += 2)
            unsteady = _mm_or_pd(unsteady,
                                 _mm_or_pd(_mm_cmplt_pd(_mm_loadu_pd(inputLevels + i), arming),
                                           _mm_cmplt_pd(_mm_loadu_pd(echoEnvelopes + i), quiet)));
        if (i < frames)
            unsteady =
                _mm_or_pd(unsteady, _mm_or_pd(_mm_cmplt_sd(_mm_load_sd(inputLevels + i), arming),
                                              _mm_cmplt_sd(_mm_load_sd(echoEnvelopes + i), quiet)));
        return _mm_movemask_pd(unsteady) == 0;
    }

    // With steady levels, an active window that cannot be retriggered only moves back and
    // fades in until it nears its end. False, changing nothing, when the run comes within
    // the fade-out or would start a window.
    bool skipSteadyReverse(int32_t frames)
    {
        if (!reverse.active || (reverseRetrigger && reverse.armed) || size == 0 || frames <= 0)
            return false;
        const int32_t lastFrame = frames - 1;
        const bool farFromTheEnd =
            reverse.readIndex >= reverse.stopIndex
                ? reverse.readIndex - reverse.stopIndex >= fadeOutSamples + lastFrame
                : reverse.readIndex >= lastFrame;
        if (!farFromTheEnd)
            return false;
        reverse.quietCount = 0;
        reverse.readIndex -= frames;
        if (reverse.readIndex < 0)
            reverse.readIndex += size;
        for (int32_t i = 0; i < frames && reverse.fade < 1.0; ++i)
            reverse.fade = std::min(reverse.fade + reverseFadeStep, 1.0);
        return true;
    }

    void updateReverse(int32_t newestIndex)
    {
        if (reverseTriggerLevel * 0.5 > inputLevel)
            reverse.armed = true;
        if (reverseQuietLevel > echoEnvelope)
        {
            ++reverse.quietCount;
            if (reverse.quietCount > wholeDelaySamples())
                reverse.active = false;
        }
        else
            reverse.quietCount = 0;
        const bool mayStart = !reverse.active || (reverseRetrigger && reverse.armed);
        if (mayStart && inputLevel > reverseTriggerLevel)
        {
            reverse.armed = false;
            reverse.active = true;
            reverse.quietCount = 0;
            startReverseWindow(newestIndex);
        }
    }

    // Moves the read position one sample back; fades in over 1000 samples and out over the
    // last 100, then turns around to the newest sample for the next window.
    void advanceReverse(int32_t newestIndex)
    {
        if (!reverse.active)
            return;
        if (reverse.readIndex >= reverse.stopIndex)
        {
            if (reverse.readIndex - reverse.stopIndex < fadeOutSamples)
                reverse.fade *= fadeOutFactor;
            if (reverse.readIndex == reverse.stopIndex)
            {
                startReverseWindow(newestIndex);
                return;
            }
        }
        reverse.readIndex = reverse.readIndex == 0 ? size - 1 : reverse.readIndex - 1;
        if (reverse.fade < 1.0)
            reverse.fade = std::min(reverse.fade + reverseFadeStep, 1.0);
    }

    void startReverseWindow(int32_t newestIndex)
    {
        reverse.readIndex = newestIndex;
        reverse.stopIndex = wrappedBehind(newestIndex, wholeDelaySamples());
        reverse.fade = 0.0;
    }
};

} // namespace ZarnikCore
