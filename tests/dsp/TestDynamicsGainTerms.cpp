// SPDX-License-Identifier: GPL-3.0-or-later
// The processor keeps the terms of its gain law between frames and recomputes them only when
// a control moves. Checked bit for bit against the law recomputed every frame, while the
// threshold glides and the ratio, mode, detector mode and knee change one at a time.
#include "dsp/DynamicsProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>

using ZarnikCore::DynamicsProcessor;
using ZarnikCore::EnvelopeDetector;

namespace
{

constexpr double sampleRateHz = 44100.0;
constexpr int32_t framesPerStage = 4000;

double slopeFor(int32_t mode, double ratio)
{
    switch (mode)
    {
    case DynamicsProcessor::compressor:
        return 1.0 - 1.0 / ratio;
    case DynamicsProcessor::limiter:
        return 1.0;
    case DynamicsProcessor::expander:
        return 1.0 / ratio - 1.0;
    case DynamicsProcessor::gate:
        return -1.0;
    default:
        return 0.0;
    }
}

// The gain law without knee on the raw envelope, every term computed afresh.
double referenceGain(const DynamicsProcessor& dynamics, const EnvelopeDetector& detector,
                     double rawEnvelope)
{
    if (dynamics.mode < DynamicsProcessor::compressor || dynamics.mode > DynamicsProcessor::gate)
        return 1.0;
    if (dynamics.kneeDb > 0.0 || !(rawEnvelope > 0.0))
        return dynamics.gainForLevelDb(detector.levelOf(rawEnvelope));
    const double slope = slopeFor(dynamics.mode, dynamics.ratio);
    const double thresholdFactor = std::pow(10.0, slope * dynamics.thresholdDb / 20.0);
    const double exponent =
        -slope * (detector.mode == EnvelopeDetector::rootMeanSquare ? 0.5 : 1.0);
    double levelPower = 1.0;
    if (exponent == -0.25)
        levelPower = 1.0 / std::sqrt(std::sqrt(rawEnvelope));
    else if (exponent != 0.0)
        levelPower = std::pow(rawEnvelope, exponent);
    return std::min(1.0, thresholdFactor * levelPower);
}

struct Stage
{
    const char* name;
    std::function<void(DynamicsProcessor&, int32_t frame)> change;
};

void initDetectors(DynamicsProcessor& dynamics, std::array<EnvelopeDetector, 2>& reference,
                   int32_t detectMode)
{
    dynamics.initDetectors(sampleRateHz, 10.0, 100.0, true, detectMode);
    for (EnvelopeDetector& detector : reference)
        detector.init(sampleRateHz, 10.0, 100.0, true, detectMode, true);
}

} // namespace

TEST(DynamicsGainTerms, ProcessEqualsTheLawRecomputedEveryFrame)
{
    DynamicsProcessor dynamics;
    std::array<EnvelopeDetector, 2> reference;
    initDetectors(dynamics, reference, EnvelopeDetector::rootMeanSquare);
    dynamics.mode = DynamicsProcessor::compressor;
    dynamics.ratio = 2.0;
    dynamics.thresholdDb = -20.0;
    dynamics.useSidechain = true;
    dynamics.outputGain = 0.9;

    // Each stage changes one input of the cached terms; a term kept too long shows up as a
    // different sample right after the change.
    const Stage stages[] = {
        {"ducker setting", [](DynamicsProcessor&, int32_t) {}},
        {"threshold gliding every frame",
         [](DynamicsProcessor& d, int32_t frame) { d.thresholdDb = -20.0 - 0.001 * frame; }},
        {"ratio 4", [](DynamicsProcessor& d, int32_t) { d.ratio = 4.0; }},
        {"ratio 1", [](DynamicsProcessor& d, int32_t) { d.ratio = 1.0; }},
        {"expander", [](DynamicsProcessor& d, int32_t) { d.mode = DynamicsProcessor::expander; }},
        {"limiter", [](DynamicsProcessor& d, int32_t) { d.mode = DynamicsProcessor::limiter; }},
        {"gate", [](DynamicsProcessor& d, int32_t) { d.mode = DynamicsProcessor::gate; }},
        {"unknown mode", [](DynamicsProcessor& d, int32_t) { d.mode = 7; }},
        {"compressor ratio 2 again",
         [](DynamicsProcessor& d, int32_t)
         {
             d.mode = DynamicsProcessor::compressor;
             d.ratio = 2.0;
         }},
        {"soft knee", [](DynamicsProcessor& d, int32_t) { d.kneeDb = 12.0; }},
        {"hard knee", [](DynamicsProcessor& d, int32_t) { d.kneeDb = 0.0; }},
    };

    std::mt19937_64 random(11);
    std::normal_distribution<double> noise(0.0, 1.0);
    int32_t frame = 0;
    const auto runStage = [&](const Stage& stage)
    {
        for (int32_t i = 0; i < framesPerStage; ++i, ++frame)
        {
            stage.change(dynamics, i);
            // Loud and quiet stretches on the key, so the gain moves through its range.
            const double keyGain =
                (frame / 700) % 3 == 0 ? 0.001 : ((frame / 700) % 3 == 1 ? 0.2 : 3.0);
            const double inL = noise(random);
            const double inR = noise(random);
            dynamics.sidechainLeft = keyGain * noise(random);
            dynamics.sidechainRight = keyGain * 0.5 * noise(random);
            const double gainL =
                referenceGain(dynamics, reference[0], reference[0].track(dynamics.sidechainLeft));
            const double gainR =
                referenceGain(dynamics, reference[1], reference[1].track(dynamics.sidechainRight));
            double outL = 0.0;
            double outR = 0.0;
            dynamics.process(inL, inR, &outL, &outR, nullptr, nullptr);
            ASSERT_EQ(outL, gainL * inL * dynamics.outputGain) << stage.name << " frame " << i;
            ASSERT_EQ(outR, gainR * inR * dynamics.outputGain) << stage.name << " frame " << i;
        }
    };
    for (const Stage& stage : stages)
        runStage(stage);

    // The detector mode is an input of the exponent as well.
    initDetectors(dynamics, reference, EnvelopeDetector::peak);
    runStage({"peak detectors", [](DynamicsProcessor&, int32_t) {}});
    initDetectors(dynamics, reference, EnvelopeDetector::rootMeanSquare);
    runStage({"RMS detectors again", [](DynamicsProcessor&, int32_t) {}});
}
