// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/ChorusModule.h"

namespace ZarnikCore
{

namespace
{
constexpr double bufferSeconds = 0.2;
constexpr double lfoStartHz = 0.1;

void prepareLine(DelayLine& line, int32_t samples)
{
    line.feedback = 0.0;
    line.crossInputMode = false;
    line.useFilteredFeedback = false;
    line.interpolate = true;
    line.allocate(samples);
}
} // namespace

ChorusModule::ChorusModule()
{
    lfo.initialise();
}

void ChorusModule::prepare(double fs, double minDelayMs, double maxDelayMs)
{
    lfo.sampleRate = fs;
    minDelaySamples = fs * minDelayMs / 1000.0;
    maxDelaySamples = fs * maxDelayMs / 1000.0;
    // The buffer holds 0.2 s whatever the delay range asked for; at 48 kHz that is 9600 samples.
    const auto samples = static_cast<int32_t>(bufferSeconds * fs);
    prepareLine(lineLeft, samples);
    prepareLine(lineRight, samples);
    lfo.frequency = lfoStartHz;
    lfo.unipolar = 1;
    lfo.waveform = 0;
}

void ChorusModule::configure(double rateHz, double depth)
{
    lfo.setRate(rateHz);
    lfo.amplitude = depth;
}

void ChorusModule::process(double& left, double& right)
{
    double modulationLeft = 0.0;
    double modulationRight = 0.0;
    lfo.readQuadrature(&modulationLeft, &modulationRight);
    const double span = maxDelaySamples - minDelaySamples;
    // Each modulation value scales the span: with delays of 8..30 ms at 48 kHz (384..1440
    // samples), a modulation of 0.5 gives 384 + 1056 * 0.5 = 912 samples.
    lineLeft.setDelaySamples(minDelaySamples + span * modulationLeft);
    lineRight.setDelaySamples(minDelaySamples + span * modulationRight);
    // The dry and wet gains both default to 0.7, so their sum can exceed the level of either
    // signal alone.
    left = dryGain * left + wetGain * lineLeft.step(left, 0.0, false);
    right = dryGain * right + wetGain * lineRight.step(right, 0.0, false);
}

} // namespace ZarnikCore
