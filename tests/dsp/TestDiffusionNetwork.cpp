// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/DiffusionNetwork.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

using ZarnikCore::DiffusionNetwork;

namespace
{

// Returns a network that has been prepared at the given rate and then had its amount set, so every
// test starts from freshly sized, empty lines; the unique_ptr keeps each network on the heap.
std::unique_ptr<DiffusionNetwork> preparedNetwork(double fs, double amount)
{
    auto network = std::make_unique<DiffusionNetwork>();
    network->prepare(fs);
    network->amount = amount;
    return network;
}

} // namespace

TEST(DiffusionNetwork, LengthsScaleWithTheSampleRate)
{
    struct Case
    {
        double fs;
        int32_t inner[5];
        int32_t outer;
    };
    // Expected line lengths at four rates. They grow roughly with the rate: at 96000 each length
    // is a little over twice its 44100 value, and at 22050 a little under half.
    const Case cases[] = {
        {44100.0, {113, 337, 1051, 3229, 10099}, 4283},
        {48000.0, {122, 366, 1143, 3514, 10992}, 4661},
        {96000.0, {245, 733, 2287, 7029, 21984}, 9323},
        {22050.0, {56, 168, 525, 1614, 5049}, 2141},
    };
    for (const Case& c : cases)
    {
        const auto network = preparedNetwork(c.fs, 1.0);
        EXPECT_EQ(network->sampleRate, c.fs);
        EXPECT_EQ(network->outerLength, c.outer) << c.fs;
        EXPECT_EQ(network->outerLeft.delaySamples, c.outer);
        // The right-channel lines are checked through length(), which is expected to be two
        // samples longer than the matching left line's delaySamples.
        EXPECT_EQ(network->outerRight.length(), c.outer + 2);
        for (int32_t i = 0; i < 5; ++i)
        {
            EXPECT_EQ(network->innerLengths[i], c.inner[i]) << c.fs << " line " << i;
            EXPECT_EQ(network->innerLeft[i].delaySamples, c.inner[i]);
            EXPECT_EQ(network->innerRight[i].length(), c.inner[i] + 2);
        }
    }
}

// An impulse of +1 on the left and -1 on the right must come out as exact mirror images on every
// sample. Its energy must stay near 1 while more than half of it arrives after the first sample,
// spread over thousands of audible samples.
TEST(DiffusionNetwork, ImpulseIsSpreadOverTimeWithItsEnergyKept)
{
    const double fs = 44100.0;
    const auto network = preparedNetwork(fs, 1.0);
    double energy = 0.0;
    double lateEnergy = 0.0;
    int32_t audibleSamples = 0;
    double largest = 0.0;
    // Twenty seconds is 882000 samples at 44100, so the energy sum reaches 1 within 1e-3.
    for (int32_t n = 0; n < static_cast<int32_t>(20.0 * fs); ++n)
    {
        double left = 0.0;
        double right = 0.0;
        network->process(n == 0 ? 1.0 : 0.0, n == 0 ? -1.0 : 0.0, &left, &right);
        ASSERT_DOUBLE_EQ(right, -left);
        energy += left * left;
        if (n > 0)
        {
            lateEnergy += left * left;
            largest = std::max(largest, std::fabs(left));
        }
        // A sample counts as audible when its magnitude is above 1e-4, which is about -80 dB.
        audibleSamples += std::fabs(left) > 1e-4 ? 1 : 0;
    }
    EXPECT_NEAR(energy, 1.0, 1e-3);
    EXPECT_GT(lateEnergy, 0.5);      // most of the impulse arrives later
    EXPECT_LT(largest, 0.6);         // no single echo carries it
    EXPECT_GT(audibleSamples, 2000); // but a dense cloud of reflections
}

// With amount 0.5 every left sample must equal half the dry input plus half the fully diffused
// output, to 1e-12. A silent right input must stay exactly zero on the right output while the left
// is busy.
TEST(DiffusionNetwork, AmountBlendsDryAndDiffused)
{
    const double fs = 44100.0;
    const auto full = preparedNetwork(fs, 1.0);
    const auto half = preparedNetwork(fs, 0.5);
    std::mt19937 random(11);
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    for (int32_t n = 0; n < 30000; ++n)
    {
        const double x = noise(random);
        double fullL = 0.0;
        double fullR = 0.0;
        double halfL = 0.0;
        double halfR = 0.0;
        full->process(x, 0.0, &fullL, &fullR);
        half->process(x, 0.0, &halfL, &halfR);
        ASSERT_NEAR(halfL, 0.5 * x + 0.5 * fullL, 1e-12);
        ASSERT_EQ(fullR, 0.0);
    }
    // At full amount the first output sample is the outer allpass's direct term alone.
    const auto impulse = preparedNetwork(fs, 1.0);
    double left = 0.0;
    double right = 0.0;
    impulse->process(1.0, 1.0, &left, &right);
    // 0.7 is the direct gain of the outer allpass, since at amount 1.0 no dry signal is added.
    EXPECT_DOUBLE_EQ(left, 0.7);
}

// After clear(), a network fed noise must output exact zeros and keep its outer delay. The 100000
// silent frames are far more than the 20798 samples of all six line lengths at 48000 combined.
TEST(DiffusionNetwork, ClearSilencesTheTail)
{
    const auto network = preparedNetwork(48000.0, 0.8);
    std::mt19937 random(5);
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    double left = 0.0;
    double right = 0.0;
    for (int32_t n = 0; n < 20000; ++n)
        network->process(noise(random), noise(random), &left, &right);
    network->clear();
    EXPECT_EQ(network->outerLeft.delaySamples, network->outerLength);
    for (int32_t n = 0; n < 100000; ++n)
    {
        network->process(0.0, 0.0, &left, &right);
        ASSERT_EQ(left, 0.0) << n;
        ASSERT_EQ(right, 0.0) << n;
    }
    // And it still diffuses afterwards.
    network->process(1.0, 0.0, &left, &right);
    // At amount 0.8 the first sample is the 0.2 dry share plus 0.8 times the 0.7 direct term,
    // which is 0.76.
    EXPECT_DOUBLE_EQ(left, 0.2 + 0.8 * 0.7);
}

// The nested allpass written out frame by frame with each line's own tick: the inner chain
// runs on the outer line's delayed sample and its result is the outer line's delayed term.
TEST(DiffusionNetwork, RunsOfAnyLengthGiveTheSamplesOfTheNestedAllpassFrameByFrame)
{
    // At 400 Hz the outer delay (38 samples) is shorter than a block of the run.
    for (const double fs : {48000.0, 8000.0, 400.0})
    {
        // The reference network is stepped one frame at a time by the lambda below, and its
        // samples must match processRun exactly, which pins the order of the arithmetic as well as
        // the values.
        const auto network = preparedNetwork(fs, 0.6);
        const auto reference = preparedNetwork(fs, 0.6);
        const auto diffuse = [](DiffusionNetwork& lines, double x, bool leftChannel)
        {
            auto& inner = leftChannel ? lines.innerLeft : lines.innerRight;
            auto& outer = leftChannel ? lines.outerLeft : lines.outerRight;
            // The outer line's pending delayed sample goes through the five inner lines in order.
            // The result is stored as the outer line's filtered sample before the outer line is
            // ticked with the new input.
            double loop = outer.pendingSample();
            for (auto& line : inner)
                loop = line.tick(loop);
            outer.filteredSample = loop;
            // 0.4 and 0.6 are the dry and wet shares for the amount of 0.6 set above.
            return 0.4 * x + 0.6 * outer.tick(x);
        };
        std::mt19937 random(3);
        std::uniform_real_distribution<double> noise(-1.0, 1.0);
        // Runs of 1 to 150 frames. At 400 Hz, 150 frames is longer than the 38-sample outer delay,
        // so a run reads back samples it wrote itself.
        std::uniform_int_distribution<int32_t> runLength(1, 150);
        for (int32_t run = 0; run < 300; ++run)
        {
            std::vector<double> left(static_cast<size_t>(runLength(random)));
            std::vector<double> right(left.size());
            for (size_t n = 0; n < left.size(); ++n)
            {
                left[n] = noise(random);
                right[n] = noise(random);
            }
            // The inputs are copied because processRun overwrites the buffers with its outputs.
            const std::vector<double> inLeft = left;
            const std::vector<double> inRight = right;
            network->processRun(left.data(), right.data(), static_cast<int32_t>(left.size()));
            for (size_t n = 0; n < left.size(); ++n)
            {
                ASSERT_EQ(left[n], diffuse(*reference, inLeft[n], true)) << fs << ", run " << run;
                ASSERT_EQ(right[n], diffuse(*reference, inRight[n], false))
                    << fs << ", run " << run;
            }
        }
    }
}
