// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/ZDCoreSVFModule.h"

#include <algorithm>
#include <numbers>

namespace ZarnikCore
{

// Stores piOverSampleRate, the factor that setParameters and processSweep multiply every frequency
// by. For example, at 48000 Hz nyquist is 24000 Hz and maxFrequency is 22800 Hz.
void ZDCoreSVFModule::setSampleRate(double fs)
{
    sampleRate = fs;
    piOverSampleRate = std::numbers::pi / fs;
    nyquist = fs * 0.5;
    maxFrequency = nyquist * 0.95;
}

int32_t ZDCoreSVFModule::reset()
{
    // Clears all maxStages stages on both sides, not only the first stageCount. A stage that is
    // switched in later therefore starts from cleared state.
    for (int32_t i = 0; i < maxStages; ++i)
    {
        leftStages[i].clear();
        rightStages[i].clear();
    }
    return 0;
}

void ZDCoreSVFModule::setParameters(double frequencyHz, double q, double /*gain*/)
{
    // Angle in radians per sample after the clamp. For example, 1000 Hz at 44100 Hz gives about
    // 0.0712. A NaN frequency passes std::min unchanged.
    const double w = std::min(frequencyHz, maxFrequency) * piOverSampleRate;
    // The coefficients go into the first left stage only, and the right side receives a copy, so
    // processRight filters with the same ones.
    leftStages[0].setCoefficients(w, q);
    copyCoefficientsToTheRight();
}

void ZDCoreSVFModule::copyCoefficientsToTheRight()
{
    // Copies only k and the three gains; the running state of the right stage is left alone.
    const Trapezoidal& left = leftStages[0];
    Trapezoidal& right = rightStages[0];
    right.k = left.k;
    right.g0 = left.g0;
    right.g1 = left.g1;
    right.g2 = left.g2;
}

void ZDCoreSVFModule::processSweep(const double* frequencyHz, double q, double* left, double* right,
                                   int32_t frames)
{
    // Both stages read the left stage's coefficients; the right copy is for the one-channel
    // calls and is brought up to date at the end.
    Trapezoidal& stage = leftStages[0];
    // q is fixed for the whole block, so k is set once. For example, q = 0.707 gives k ≈ 1.414.
    stage.k = 1.0 / q;
    const __m128d highest = _mm_set1_pd(maxFrequency);
    int32_t i = 0;
    for (; i + 1 < frames; i += 2)
    {
        // As std::min(frequency, maxFrequency), NaN included.
        const __m128d w =
            _mm_min_pd(highest, _mm_loadu_pd(frequencyHz + i)) * _mm_set1_pd(piOverSampleRate);
        const __m128d magnitude = _mm_andnot_pd(_mm_set1_pd(-0.0), w);
        // The batched coefficients are used only when both lanes' |w| is at most quarterTurn,
        // which is mask 3. A NaN compares false, so that pair takes the frame-by-frame path
        // through setParameters.
        if (_mm_movemask_pd(_mm_cmple_pd(magnitude, _mm_set1_pd(Trapezoidal::quarterTurn))) != 3)
        {
            setParameters(frequencyHz[i], q, 0.0);
            filterFrame(left[i], right[i]);
            setParameters(frequencyHz[i + 1], q, 0.0);
            filterFrame(left[i + 1], right[i + 1]);
            continue;
        }
        const Trapezoidal::CoefficientPair pair =
            Trapezoidal::coefficientPairWithinQuarterTurn(w, stage.k);
        // _mm_store_pd needs 16-byte aligned targets.
        alignas(16) double g0[2];
        alignas(16) double g1[2];
        alignas(16) double g2[2];
        _mm_store_pd(g0, pair.g0);
        _mm_store_pd(g1, pair.g1);
        _mm_store_pd(g2, pair.g2);
        // Frames are filtered one after another because frame i+1 depends on the state left by
        // frame i. Each lane's gains are installed just before its own frame.
        for (int32_t lane = 0; lane < 2; ++lane)
        {
            stage.g0 = g0[lane];
            stage.g1 = g1[lane];
            stage.g2 = g2[lane];
            filterFrame(left[i + lane], right[i + lane]);
        }
    }
    // An odd frame count leaves one frame. For example, with frames = 5 the loop covers 0 to 3 and
    // frame 4 is done here.
    if (i < frames)
    {
        setParameters(frequencyHz[i], q, 0.0);
        filterFrame(left[i], right[i]);
    }
    // Leaves the right stage with the last frame's coefficients, so later single-channel calls
    // match the sweep's end.
    copyCoefficientsToTheRight();
}

} // namespace ZarnikCore
